// Broken scene files: each gives exactly the messages listed, nothing of it reaches the world,
// and nothing crashes. Every case is one small scene file in a copy of the broken fixture
// content (templates and asset files it refers to).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ContentTestSupport.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace content_test {
namespace {

// One faulty scene and the complete list of complaints it must cause. The file is written, loaded
// and compared by the single parametrised test below, so a new fault needs only a new row in
// Cases.
struct BrokenCase {
  // Becomes part of the test's name and of its temporary directory's name. Googletest wants such
  // names unique and made of letters, digits and underscores.
  std::string name;
  std::string text;  // scenes/case.scene.json
  // Full texts in the order the loader gives them. One file can hold several faults: WrongKinds
  // sets six fields wrongly and expects six messages, which shows that loading goes on after a bad
  // field instead of stopping at the first.
  std::vector<std::string> messages;
};

// Googletest finds this through argument-dependent lookup when it prints a parameter. A failure
// then shows just the case name, not the whole JSON text and message list.
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.name;
}

// A node list around one node's JSON, for the cases that only differ in a node.
std::string Scene(const std::string& nodes) {
  // Several nodes are passed as one string with commas between them, and their order sets the
  // index in the expected paths: the second is /nodes/1. Everything stays on one line after a
  // fixed prefix of 46 characters, which a case that expects a column number depends on.
  return R"({ "kind": "scene", "name": "Case", "nodes": [ )" + nodes + " ] }";
}
// The fields are pasted in as they are, so the caller writes complete "key": value pairs separated
// by commas. The component is the node's first, which is why expected paths run through
// components/0/fields. The id "g" lets a case refer back to this same node, as
// NoSuchComponentOnNode does when it looks for a Receiver on it.
std::string Gadget(const std::string& fields) {
  return R"({ "id": "g", "name": "G", "components": [ { "type": "Gadget", "fields": { )" + fields +
         " } } ] }";
}
// A faultless node for references to point at. Both its id "r" and its name "R" matter: cases
// refer to it by id, while the messages quote the name.
const std::string kReceiver = R"({ "id": "r", "name": "R", "components": [ { "type": "Receiver" } ] })";
// Puts one callback entry into the Gadget's onFire list. The receiver comes first and takes
// /nodes/0, so the Gadget is /nodes/1 and every message about the call starts at
// /nodes/1/components/0/fields/onFire/0. Swapping the two nodes would change all those expected
// paths.
std::string Call(const std::string& call) {
  return Scene(kReceiver + ", " + Gadget(R"("onFire": [ )" + call + " ]"));
}

const std::string kFile = "scenes/case.scene.json: ";

// Gives each case a private, writable copy of the broken fixture, so writing the case file never
// touches the source tree and cases cannot see each other's files. The copy is made before the
// base class is built, because the base takes the directory as its constructor argument, and it is
// removed again when the test object goes away.
class BrokenContentTest : public ContentRootTest, public ::testing::WithParamInterface<BrokenCase> {
 protected:
  BrokenContentTest() : ContentRootTest(CopyOfBrokenFixture()) {}
  // This body runs before the members and the base are destroyed, so the directory is already gone
  // when the engine and the base class shut down; neither may need its files by then.
  ~BrokenContentTest() override { std::filesystem::remove_all(m_root); }

  // Static because it runs while the base class is still waiting for its argument. No part of the
  // object exists yet, so it must not use members such as m_root or t.
  static std::filesystem::path CopyOfBrokenFixture() {
    // For a parametrised test this gives the test name, a slash and the case name, for example
    // ReportsExactlyAndBuildsNothing/Syntax. Left in, the slash would split the directory name
    // into two levels, so it becomes an underscore.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps test processes running side by side apart, and the test name keeps the
    // cases within one process apart.
    auto dir = std::filesystem::temp_directory_path() /
               ("spinforge-content-" + std::to_string(::getpid()) + "-" + name);
    // A run that ended early can leave a directory behind, and process ids are reused. The copy
    // below has no overwrite option, so it would throw on the first file already there. Removing a
    // path that does not exist is no error.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The contents of the fixture land directly in dir, so paths such as
    // templates/Good.template.json work relative to it. A scenes directory has to exist there by
    // the time the test writes its case file, as an ofstream creates no directories.
    std::filesystem::copy(FixtureRoot("broken"), dir, std::filesystem::copy_options::recursive);
    return dir;
  }

  // Googletest builds a new fixture object for every case, so each one starts with its own engine
  // and world. The check that the world has no roots therefore speaks about this load alone.
  testing_support::TestEngine t;
};

// Writes the case's text as a scene file, loads it into the world, and checks both sides of the
// result: what was reported, and that nothing was built.
TEST_P(BrokenContentTest, ReportsExactlyAndBuildsNothing) {
  const BrokenCase& c = GetParam();
  { std::ofstream(m_root / "scenes/case.scene.json") << c.text; }
  // The stream above is a temporary and closes at the end of its own statement, so the full text
  // is on disk before the loader opens it.
  auto loaded = loader().LoadScene("scenes/case.scene.json", t.world());
  // Compares the whole list, so a missing message, an extra follow-up message or a changed order
  // fails just as a wrong wording does.
  EXPECT_EQ(Texts(loaded.errors), c.messages);
  // A load is all or nothing. In the callback cases the Receiver node has no fault of its own, yet
  // it must not be returned because the call on the other node is wrong.
  EXPECT_TRUE(loaded.roots.empty());
  // Checked apart from the returned roots, because nodes could be left in the world without being
  // listed in the result.
  EXPECT_TRUE(t.world().roots().empty()) << "nothing of a faulty file may reach the world";
  t.Step();  // and nothing half-wired runs
}

// Most messages read as file, path inside the JSON, then the problem, with list positions counted
// from zero. Text that cannot be parsed has no such path and gives a line and column instead.
// Where a template is at fault, the innermost file comes first: in TemplateCycle, A contains B and
// B names A again, so B reports the cycle, then A reports that B is unusable, then the scene
// reports the same of A. The templates and assets named here come from the copied fixture, so
// changing those files can change these messages.
std::vector<BrokenCase> Cases() {
  // Some expectations hang on exact numbers. In NumberBeyondAnyType the scene prefix takes 46
  // characters, the Gadget prefix 74 and the key with its colon and space 11, so 1e400 fills
  // columns 132 to 136 and the message names the last of them; rewording either helper shifts it.
  // NumbersOutOfRange sets four fields but expects three messages: -1e308 is accepted for precise,
  // while 1e39 exceeds a float's limit of about 3.4e38 and 3000000000 exceeds the int limit of
  // 2147483647.
  return {
      {"Syntax",
       "{ \"kind\": \"scene\",\n  \"nodes\": [ { \"name\": \"A\" } }",
       {"scenes/case.scene.json: syntax error at line 2, column 30: while parsing array - unexpected '}'; "
        "expected ']'"}},
      {"NotAnObject",
       "[1, 2]",
       {"scenes/case.scene.json: expected a scene file ({\"kind\": \"scene\", \"name\": ..., \"nodes\": "
        "[...]}), found an array of 2 items"}},
      {"WrongKind",
       R"({ "kind": "template", "nodes": [] })",
       {"scenes/case.scene.json: at /kind: expected \"kind\": \"scene\" in a scene file, found "
        "\"template\""}},
      {"RepeatedKey",
       Scene(R"({ "name": "A", "name": "B", "layer": -1 })"),
       {"scenes/case.scene.json: at /nodes/0/name: the key \"name\" appears twice in this object (keep one; "
        "the other would be lost)",
        "scenes/case.scene.json: at /nodes/0/layer: expected a layer, a whole number from 0 to 31, found "
        "-1"}},
      {"UnknownNodeKey",
       Scene(R"({ "name": "A", "positon": [0, 0, 0] })"),
       {"scenes/case.scene.json: at /nodes/0/positon: unknown node key \"positon\" (did you mean "
        "\"position\"?)"}},
      {"MissingName",
       Scene(R"({ "tag": "x" })"),
       {"scenes/case.scene.json: at /nodes/0: a node needs a \"name\""}},
      {"LayerOutOfRange",
       Scene(R"({ "name": "A", "layer": 32 })"),
       {"scenes/case.scene.json: at /nodes/0/layer: expected a layer, a whole number from 0 to 31, found "
        "32"}},
      {"UnknownType",
       Scene(R"({ "name": "A", "components": [ { "type": "Gadgte" } ] })"),
       {"scenes/case.scene.json: at /nodes/0/components/0/type: unknown component type \"Gadgte\" (did you "
        "mean \"Gadget\"?)"}},
      {"AmbiguousType",
       Scene(R"({ "name": "A", "components": [ { "type": "Twin" } ] })"),
       {"scenes/case.scene.json: at /nodes/0/components/0/type: ambiguous type name \"Twin\": it could be "
        "ContentTest.A.Twin and ContentTest.B.Twin (write the full name)"}},
      {"NotAComponent",
       Scene(R"({ "name": "A", "components": [ { "type": "Stash" }, { "type": "Waypoint" } ] })"),
       {"scenes/case.scene.json: at /nodes/0/components/0/type: type \"Stash\" is not a component type",
        "scenes/case.scene.json: at /nodes/0/components/1/type: type \"Waypoint\" is not a component type"}},
      {"AbstractComponent",
       Scene(R"({ "name": "A", "components": [ { "type": "Abstract" } ] })"),
       {"scenes/case.scene.json: at /nodes/0/components/0/type: component type \"Abstract\" cannot be "
        "created from content (it is abstract or has no default constructor); name a concrete type"}},
      {"UnknownField",
       Scene(Gadget(R"("cont": 1)")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/cont: Gadget has no field \"cont\" (did you "
        "mean \"count\"?)"}},
      {"FieldNotAuthored",
       Scene(Gadget(R"("secret": 1)")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/secret: field \"secret\" of Gadget is not "
        "authored: content may set only the fields marked for authoring"}},
      {"WrongKinds",
       Scene(Gadget(R"("count": "seven", "flag": 1, "title": 3, "v3": [1, 2], "numbers": {}, "mood": 2)")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/count: expected a whole number (int), found "
        "\"seven\"",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/flag: expected true or false (bool), found "
        "1",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/title: expected a string (string), found 3",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/v3: expected [x, y, z] or an object of its "
        "fields (Vec3), found an array of 2 items",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/numbers: expected an array (list of int), "
        "found an empty object",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/mood: expected one of \"Calm\", \"Angry\", "
        "\"Sleepy\" (Mood), found 2"}},
      {"NumbersOutOfRange",
       Scene(Gadget(R"("count": 3000000000, "small": -1, "speed": 1e39, "precise": -1e308)")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/count: expected a whole number from "
        "-2147483648 to 2147483647 (int), found 3000000000",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/small: expected a whole number from 0 to "
        "255 (uint8), found -1",
        "scenes/case.scene.json: at /nodes/0/components/0/fields/speed: expected a finite number within the "
        "range of a float (about +/-3.4e38) (float), found 1e39"}},
      {"NumberBeyondAnyType",
       Scene(Gadget(R"("precise": 1e400)")),
       {"scenes/case.scene.json: number too large at line 1, column 136: '1e400' (no number type can hold "
        "it)"}},
      {"NotWhole",
       Scene(Gadget(R"("count": 3.5)")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/count: expected a whole number from "
        "-2147483648 to 2147483647 (int), found 3.5"}},
      {"UnknownEnumValue",
       Scene(Gadget(R"("mood": "Angri")")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/mood: unknown Mood value \"Angri\" (did you "
        "mean \"Angry\"?); expected one of \"Calm\", \"Angry\", \"Sleepy\""}},
      {"DanglingId",
       Scene(Gadget(R"("target": { "ref": "nobody" })")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/target/ref: no node has the id \"nobody\" "
        "in this file"}},
      {"DuplicateId",
       Scene(R"({ "id": "x", "name": "A" }, { "id": "x", "name": "B" })"),
       {"scenes/case.scene.json: at /nodes/1/id: duplicate id \"x\" (first used at /nodes/0/id); ids must be "
        "unique within a file"}},
      {"NodeWhereComponentExpected",
       Scene(kReceiver + ", " + Gadget(R"("receiver": { "ref": "r" })")),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/receiver: expected a Receiver, but the "
        "reference names node \"R\"; add \"component\": \"Receiver\" to refer to a component on it"}},
      {"NoSuchComponentOnNode",
       Scene(kReceiver + ", " + Gadget(R"("receiver": { "ref": "g", "component": "Receiver" })")),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/receiver/component: node \"g\" (G) has no "
        "Receiver component"}},
      {"MissingTemplateFile",
       Scene(R"({ "template": "templates/Nope.template.json" })"),
       {"scenes/case.scene.json: at /nodes/0/template: template file \"templates/Nope.template.json\" not "
        "found (paths are relative to the content root)"}},
      {"TemplateWithErrors",
       Scene(R"({ "template": "templates/Bad.template.json" })"),
       {"templates/Bad.template.json: at /root/components/0/fields/cout: Gadget has no field \"cout\" (did "
        "you mean \"count\"?)",
        "scenes/case.scene.json: at /nodes/0/template: template \"templates/Bad.template.json\" has errors "
        "(listed with its file), so it cannot be used"}},
      {"TemplateCycle",
       Scene(R"({ "template": "templates/CycleA.template.json" })"),
       {"templates/CycleB.template.json: at /root/components/0/fields/prefab/template: template cycle: "
        "templates/CycleA.template.json -> templates/CycleB.template.json -> templates/CycleA.template.json "
        "(a template cannot contain itself, directly or through other templates)",
        "templates/CycleA.template.json: at /root/children/0/template: template "
        "\"templates/CycleB.template.json\" has errors (listed with its file), so it cannot be used",
        "scenes/case.scene.json: at /nodes/0/template: template \"templates/CycleA.template.json\" has "
        "errors (listed with its file), so it cannot be used"}},
      {"OverridesOfMissingParts",
       Scene(R"({ "template": "templates/Good.template.json", "overrides": [
           { "node": "Body/Leg", "component": "Gadget", "fields": { "count": 1 } },
           { "node": "Body", "component": "Receiver", "fields": {} },
           { "node": "Body", "component": "Gadget", "fields": { "count": "many" } } ] })"),
       {"scenes/case.scene.json: at /nodes/0/overrides/0/node: no node \"Body/Leg\" below the root of "
        "templates/Good.template.json (write a path of child names, like \"Body/Arm\", or \"\" for the root)",
        "scenes/case.scene.json: at /nodes/0/overrides/1/component: node \"Body\" of "
        "templates/Good.template.json has no Receiver component",
        "scenes/case.scene.json: at /nodes/0/overrides/2/fields/count: expected a whole number (int), found "
        "\"many\""}},
      {"InstanceCannotAddParts",
       Scene(R"({ "template": "templates/Good.template.json", "components": [] })"),
       {"scenes/case.scene.json: at /nodes/0/components: a template instance cannot set \"components\"; "
        "change the template, or set fields through \"overrides\""}},
      {"MissingAssetFile",
       Scene(Gadget(R"("stash": { "asset": "data/none.json#Coins" })")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/stash/asset: asset file \"data/none.json\" "
        "not found (paths are relative to the content root)"}},
      {"MissingAssetName",
       Scene(Gadget(R"("stash": { "asset": "data/a.json#Coinz" })")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/stash/asset: data/a.json has no asset named "
        "\"Coinz\" (did you mean \"Coins\"?)"}},
      {"AssetWithoutName",
       Scene(Gadget(R"("stash": { "asset": "data/a.json" })")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/stash/asset: expected \"<file>#<asset "
        "name>\" (like \"data/level-values.json#CoinsAmount\"), found \"data/a.json\""}},
      {"AssetOfFileWithDuplicateName",
       Scene(Gadget(R"("stash": { "asset": "data/b.json#Unique" })")),
       {"scenes/case.scene.json: at /nodes/0/components/0/fields/stash/asset: asset file \"data/b.json\" has "
        "errors (listed with that file), so it provides no assets"}},
      {"PathEscapesRoot",
       Scene(R"({ "template": "../outside.template.json" }, { "template": "/etc/passwd" })"),
       {"scenes/case.scene.json: at /nodes/0/template: path \"../outside.template.json\" leaves the content "
        "directory; write it relative to the content root, without \"..\"",
        "scenes/case.scene.json: at /nodes/1/template: path \"/etc/passwd\" is absolute; write it relative "
        "to the content root (e.g. \"templates/Hit.template.json\")"}},
      {"UnknownOperation",
       Call(R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "Pong" })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/method: Receiver has no operation "
        "\"Pong\" (did you mean \"Ping\"?)"}},
      {"WrongArgumentKind",
       Call(
           R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "Ping", "argument": { "kind": "int", "value": 1 } })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/argument: Receiver.Ping takes no "
        "parameters, so it cannot be called with a fixed int"}},
      {"WrongArgumentCount",
       Call(R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "Two" })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/method: Receiver.Two takes (int, "
        "int), so it cannot be called with no argument (kind \"none\")"}},
      {"UnknownArgumentKind",
       Call(
           R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "Ping", "argument": { "kind": "integer" } })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/argument/kind: unknown argument "
        "kind \"integer\" (expected \"none\", \"dynamic\", \"bool\", \"int\", \"float\", \"string\" or "
        "\"object\")"}},
      {"DynamicFromAListWithoutValue",
       Call(
           R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "SetFlag", "argument": { "kind": "dynamic" } })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/argument/kind: this callback list "
        "passes no value, so no call can take it (use \"none\" or a fixed kind)"}},
      {"FixedValueOutOfRange",
       Call(
           R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "Scale", "argument": { "kind": "int", "value": 1e10 } })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/argument/value: expected a whole "
        "number from -2147483648 to 2147483647 (int), found 1e10"}},
      {"ObjectArgumentOfWrongType",
       Call(
           R"({ "target": { "ref": "r", "component": "Receiver" }, "method": "TakeNode", "argument": { "kind": "object", "value": { "ref": "r", "component": "Receiver" } } })"),
       {"scenes/case.scene.json: at /nodes/1/components/0/fields/onFire/0/argument/value: Receiver.TakeNode "
        "takes a reference to Node, but the argument names a Receiver on node \"R\""}},
  };
}

// The last argument names each instance after its case instead of its index, so a failure reads
// Cases/BrokenContentTest.ReportsExactlyAndBuildsNothing/DanglingId, and a single case can be
// picked with a filter that survives reordering the rows. The fixture reads the same name when it
// makes its directory.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace content_test
