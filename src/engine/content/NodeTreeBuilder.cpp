/*
 * Turns the JSON entries of a content file into a tree of nodes. Build sends an entry to
 * BuildPlain or BuildInstance, and BuildPlain calls Build again for its children; both share
 * ApplyCommon. Component fields are not written during this walk: AddComponents and DeferOverrides
 * hand that work to the build context. Those closures point into the content values and the built
 * components, so both must still exist when they run. Faults are reported and the walk goes on, so
 * a returned node does not mean that its entry was free of errors.
 */
#include "engine/content/NodeTreeBuilder.h"

#include <algorithm>
#include <array>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/NameSuggestion.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Node.h"
#include "engine/core/Vector.h"
#include "engine/reflection/Reflection.h"

namespace engine::content {
namespace {

using reflection::Registry;

// These lists decide which keys are accepted and also supply the spelling suggestions. A new key
// must be added here as well as read below, or it is reported as unknown.
const std::vector<std::string> kNodeKeys = {"id",       "name",     "active", "layer",      "tag",
                                            "position", "rotation", "scale",  "components", "children"};
const std::vector<std::string> kInstanceKeys = {"template", "id",       "name",  "active",
                                                "position", "rotation", "scale", "overrides"};

// The node below root at a path of child names; root itself for "".
Node* FindBelow(Node& root, const std::string& path) {
  Node* current = &root;
  std::size_t start = 0;
  // Goes down one level per part: "Body/Arm" first finds the child "Body", then "Arm" among that
  // node's children. An unmatched part makes current null, which ends the loop and is the result.
  while (current && start < path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Node* next = nullptr;
    // Siblings may share a name; the first in child order is taken, so a later one cannot be
    // reached by path.
    for (const auto& child : current->children())
      if (child->name() == part) {
        next = child.get();
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
    if (start == path.size()) current = nullptr;  // a trailing '/' names nothing
  }
  return current;
}

}  // namespace

std::unique_ptr<Node> NodeTreeBuilder::Build(const ContentValue& entry, const std::string& pointer) {
  // This is the one case that yields no node. The parent then skips the child but still goes
  // through the others.
  if (!entry.isObject()) {
    m_context.Error(pointer,
                    "expected a node ({\"name\": ..., ...}) or a template instance ({\"template\": ...}), "
                    "found " +
                        entry.Describe());
    return nullptr;
  }
  // The mere presence of "template" selects the instance form. If its value is not a string,
  // BuildInstance reports that, instead of the entry being checked as a plain node.
  return entry.Find("template") ? BuildInstance(entry, pointer) : BuildPlain(entry, pointer);
}

// Applies the keys that plain nodes and instances share. A missing key or an unusable value leaves
// what the node already has, which for an instance is the value from the template's root.
void NodeTreeBuilder::ApplyCommon(Node& node, const ContentValue& entry, const std::string& pointer) {
  ValueReader reader(m_context);
  if (const ContentValue* name = entry.Find("name")) {
    if (name->isString())
      node.SetName(name->string());
    else
      m_context.Error(JsonPointer::Child(pointer, "name"),
                      "expected the node's name as a string, found " + name->Describe());
  }
  // The id is registered with the context and not stored through the node's setters. An empty
  // string is refused, so it can never be used as an id.
  if (const ContentValue* id = entry.Find("id")) {
    if (id->isString() && !id->string().empty())
      m_context.AddId(id->string(), node, JsonPointer::Child(pointer, "id"));
    else
      m_context.Error(JsonPointer::Child(pointer, "id"),
                      "expected a non-empty id string, found " + id->Describe());
  }
  if (const ContentValue* active = entry.Find("active")) {
    rttr::variant v = reader.Read(rttr::type::get<bool>(), *active, JsonPointer::Child(pointer, "active"));
    // An invalid variant means that the value could not be read as a bool, so the node keeps its
    // current state.
    if (v.is_valid()) node.SetActive(v.get_value<bool>());
  }
  const std::array<const char*, 3> transformKeys = {"position", "rotation", "scale"};
  for (const char* key : transformKeys) {
    const ContentValue* value = entry.Find(key);
    if (!value) continue;
    rttr::variant v = reader.Read(rttr::type::get<Vec3>(), *value, JsonPointer::Child(pointer, key));
    if (!v.is_valid()) continue;
    Vec3 vec = v.get_value<Vec3>();
    // This compares addresses, not text. It works because key is copied from this same array; a
    // key from anywhere else would need a string comparison.
    if (key == transformKeys[0])
      node.transform().SetLocalPosition(vec);
    else if (key == transformKeys[1])
      node.transform().SetLocalEulerAngles(vec);
    else
      node.transform().SetLocalScale(vec);
  }
}

std::unique_ptr<Node> NodeTreeBuilder::BuildPlain(const ContentValue& entry, const std::string& pointer) {
  // Unknown keys are reported but do not stop the build, so faults deeper in the same entry are
  // found in the same run.
  for (const auto& [key, value] : entry.members())
    if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) == kNodeKeys.end())
      m_context.Error(
          JsonPointer::Child(pointer, key),
          key == "overrides"
              ? "\"overrides\" belongs to a template instance (a node with \"template\")"
              : "unknown node key " + ContentError::Quote(key) + NameSuggestion::DidYouMean(key, kNodeKeys));
  auto node = std::make_unique<Node>();
  // Only plain nodes must have a name; an instance without one keeps the name of its template's
  // root.
  if (!entry.Find("name")) m_context.Error(pointer, "a node needs a \"name\"");
  ApplyCommon(*node, entry, pointer);
  ValueReader reader(m_context);
  if (const ContentValue* layer = entry.Find("layer")) {
    const std::string at = JsonPointer::Child(pointer, "layer");
    bool negative = false;
    std::uint64_t magnitude = 0;
    // WholeNumber accepts 3.0 as 3 but refuses 2.5. The sign is tested separately because -1
    // arrives as magnitude 1, which would pass the upper limit, and the limit also makes the cast
    // to int lossless.
    if (layer->WholeNumber(negative, magnitude) == ContentValue::Whole::Yes && !negative && magnitude <= 31)
      node->SetLayer(static_cast<int>(magnitude));
    else
      m_context.Error(at, "expected a layer, a whole number from 0 to 31, found " + layer->Describe());
  }
  if (const ContentValue* tag = entry.Find("tag")) {
    if (tag->isString())
      node->SetTag(tag->string());
    else
      m_context.Error(JsonPointer::Child(pointer, "tag"),
                      "expected the tag as a string, found " + tag->Describe());
  }
  // Components are added before the children are built, so the work they defer is queued ahead of
  // that of the nodes below.
  if (const ContentValue* components = entry.Find("components"))
    AddComponents(*node, *components, JsonPointer::Child(pointer, "components"));
  if (const ContentValue* children = entry.Find("children")) {
    const std::string at = JsonPointer::Child(pointer, "children");
    if (!children->isArray()) {
      m_context.Error(at, "expected an array of child nodes, found " + children->Describe());
    } else {
      for (std::size_t i = 0; i < children->items().size(); ++i)
        if (auto child = Build(children->items()[i], JsonPointer::Child(at, i)))
          node->AddChild(std::move(child));
    }
  }
  return node;
}

// Adds the listed components in file order. An entry that cannot give a component is reported and
// skipped, and the rest of the list is still handled.
void NodeTreeBuilder::AddComponents(Node& node, const ContentValue& list, const std::string& pointer) {
  if (!list.isArray()) {
    m_context.Error(
        pointer,
        "expected an array of components ([{\"type\": ..., \"fields\": {...}}]), found " + list.Describe());
    return;
  }
  for (std::size_t i = 0; i < list.items().size(); ++i) {
    const ContentValue& entry = list.items()[i];
    const std::string at = JsonPointer::Child(pointer, i);
    if (!entry.isObject()) {
      m_context.Error(at,
                      "expected a component ({\"type\": ..., \"fields\": {...}}), found " + entry.Describe());
      continue;
    }
    // An unknown key is only reported here; the component is still created so that its fields get
    // checked too.
    for (const auto& [key, value] : entry.members())
      if (key != "type" && key != "fields")
        m_context.Error(JsonPointer::Child(at, key), "unknown component key " + ContentError::Quote(key) +
                                                         " (expected \"type\" and \"fields\")" +
                                                         NameSuggestion::DidYouMean(key, {"type", "fields"}));
    const ContentValue* typeName = entry.Find("type");
    const std::string typeAt = JsonPointer::Child(at, "type");
    if (!typeName || !typeName->isString()) {
      // The message points at "type" when it is there with the wrong kind of value, and at the
      // whole entry when it is absent.
      m_context.Error(typeName ? typeAt : at, "a component needs \"type\": the name of a component type");
      continue;
    }
    rttr::type type = ContentTypes::Resolve(typeName->string(), ContentTypes::Role::Component,
                                            m_context.file(), typeAt, m_context.report());
    // Resolve has already reported the reason, so a second error here would only repeat it.
    if (!type.is_valid()) continue;
    std::unique_ptr<Component> made = Registry::CreateComponent(type);
    // A type can resolve and still give no object, for instance when it is abstract. That is an
    // error here, because this entry needs a real component.
    if (!made) {
      m_context.Error(typeAt, ContentTypes::NotCreatable(typeName->string(), ContentTypes::Role::Component));
      continue;
    }
    // The node takes components by copy; the original never joined anything and goes quietly.
    Component& component = node.AddComponentCopy(*made);
    // The fields wait because nodes further down the file have not registered their ids yet, and a
    // field may refer to one of them.
    if (const ContentValue* fields = entry.Find("fields")) {
      std::string fieldsAt = JsonPointer::Child(at, "fields");
      // A local reference keeps the builder itself out of the closure, so the closure depends on
      // the context and not on this object. The component is captured by reference and the fields
      // by pointer, while type and fieldsAt are copied.
      BuildContext& context = m_context;
      context.Defer([&context, &component, type, fields, fieldsAt] {
        ValueReader(context).SetFields({&component, nullptr}, type, *fields, fieldsAt);
      });
    }
  }
}

std::unique_ptr<Node> NodeTreeBuilder::BuildInstance(const ContentValue& entry, const std::string& pointer) {
  // Keys that would be valid on a plain node get their own message, since a spelling suggestion
  // would not help an author who wrote "children" on purpose.
  for (const auto& [key, value] : entry.members())
    if (std::find(kInstanceKeys.begin(), kInstanceKeys.end(), key) == kInstanceKeys.end())
      m_context.Error(JsonPointer::Child(pointer, key),
                      key == "components" || key == "children" || key == "layer" || key == "tag"
                          ? "a template instance cannot set " + ContentError::Quote(key) +
                                "; change the template, or set fields through \"overrides\""
                          : "unknown template instance key " + ContentError::Quote(key) +
                                NameSuggestion::DidYouMean(key, kInstanceKeys));
  // The dereference relies on Build, which comes here only after finding "template". Another
  // caller would have to make the same test first.
  const ContentValue& path = *entry.Find("template");
  const std::string at = JsonPointer::Child(pointer, "template");
  std::unique_ptr<Node> node;
  if (!path.isString())
    m_context.Error(at, "expected the template's file path as a string, found " + path.Describe());
  else
    node = m_context.loader().templates().Instance(m_context, path.string(), at);
  // A stand-in keeps the instance's id known, so that references to it do not add errors of
  // their own to the one already reported.
  bool standIn = !node;
  if (standIn) node = std::make_unique<Node>("(missing template)");
  // This runs after the template's copy is made, so the instance's own name, position and other
  // common keys replace those of the template's root.
  ApplyCommon(*node, entry, pointer);
  if (const ContentValue* overrides = entry.Find("overrides"); overrides && !standIn)
    DeferOverrides(*node, path.string(), *overrides, JsonPointer::Child(pointer, "overrides"));
  return node;
}

// Checks each override and finds its component at once, while the instance's tree is in place;
// only the writing of the fields is deferred.
void NodeTreeBuilder::DeferOverrides(Node& instance, const std::string& templateFile,
                                     const ContentValue& list, const std::string& pointer) {
  if (!list.isArray()) {
    m_context.Error(pointer,
                    "expected an array of overrides ([{\"node\": ..., \"component\": ..., \"fields\": "
                    "{...}}]), found " +
                        list.Describe());
    return;
  }
  for (std::size_t i = 0; i < list.items().size(); ++i) {
    const ContentValue& entry = list.items()[i];
    const std::string at = JsonPointer::Child(pointer, i);
    if (!entry.isObject()) {
      m_context.Error(
          at, "expected an override ({\"node\": ..., \"component\": ..., \"fields\": {...}}), found " +
                  entry.Describe());
      continue;
    }
    // The flag lets one pass report every fault in the entry before it is dropped. Unlike in
    // AddComponents, an unknown key is enough to drop it.
    bool ok = true;
    for (const auto& [key, value] : entry.members())
      if (key != "node" && key != "component" && key != "fields") {
        m_context.Error(JsonPointer::Child(at, key),
                        "unknown override key " + ContentError::Quote(key) +
                            " (expected \"node\", \"component\" and \"fields\")" +
                            NameSuggestion::DidYouMean(key, {"node", "component", "fields"}));
        ok = false;
      }
    // Without "node" the path stays empty, and FindBelow then returns the instance's root. A new
    // name given to the root does not matter, as paths begin with its children.
    std::string path;
    if (const ContentValue* nodePath = entry.Find("node")) {
      if (nodePath->isString()) {
        path = nodePath->string();
      } else {
        m_context.Error(JsonPointer::Child(at, "node"),
                        "expected a path of node names below the instance root (\"\" for the root), found " +
                            nodePath->Describe());
        ok = false;
      }
    }
    const ContentValue* typeName = entry.Find("component");
    const ContentValue* fields = entry.Find("fields");
    if (!typeName || !typeName->isString()) {
      m_context.Error(typeName ? JsonPointer::Child(at, "component") : at,
                      "an override needs \"component\": the type of the component whose fields it sets");
      ok = false;
    }
    if (!fields) {
      m_context.Error(at, "an override needs \"fields\": the values to set");
      ok = false;
    }
    if (!ok) continue;
    Node* target = FindBelow(instance, path);
    if (!target) {
      m_context.Error(JsonPointer::Child(at, "node"),
                      "no node " + ContentError::Quote(path) + " below the root of " + templateFile +
                          " (write a path of child names, like \"Body/Arm\", or \"\" for the root)");
      continue;
    }
    const std::string typeAt = JsonPointer::Child(at, "component");
    rttr::type type = ContentTypes::Resolve(typeName->string(), ContentTypes::Role::Component,
                                            m_context.file(), typeAt, m_context.report());
    if (!type.is_valid()) continue;
    // The match includes derived types, and with several matches the first one is changed.
    Component* component = ContentTypes::FirstComponent(*target, type);
    if (!component) {
      m_context.Error(typeAt, "node \"" + (path.empty() ? target->name() : path) + "\" of " + templateFile +
                                  " has no " + typeName->string() + " component");
      continue;
    }
    std::string fieldsAt = JsonPointer::Child(at, "fields");
    // The override may name a base type. The fields are looked up on the component's actual type
    // instead, so those that a derived class adds can be set as well.
    rttr::type exact = Registry::TypeOf(*component);
    BuildContext& context = m_context;
    // The component is captured as a copied pointer, since the local variable is gone by the time
    // the closure runs. The instance's tree must keep the component alive until then.
    context.Defer([&context, component, exact, fields, fieldsAt] {
      ValueReader(context).SetFields({component, nullptr}, exact, *fields, fieldsAt);
    });
  }
}

}  // namespace engine::content
