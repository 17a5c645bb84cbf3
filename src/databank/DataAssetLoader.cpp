/*
 * Turns JSON text into data assets and collects problems as DataAssetError values, going on after
 * a bad field to report as many as it can. Parse, LoadFile and LoadDataAssets all end in
 * ParseInto, which parses the text, lets a FileParser build the assets, checks for shared keys and
 * then accepts the file as a whole or not at all. The NameTable passed in carries the keys
 * accepted so far: LoadDataAssets shares one over its files, while the other two start with an
 * empty one.
 */
#include "databank/DataAssetLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "databank/BoolScriptableData.h"
#include "databank/FloatScriptableData.h"
#include "databank/IntScriptableData.h"
#include "databank/QuaternionScriptableData.h"
#include "databank/StringScriptableData.h"
#include "databank/Vector2ScriptableData.h"
#include "databank/Vector3ScriptableData.h"

namespace ZelvoGames::Internal::DataBank {
namespace {

using Json = nlohmann::json;

constexpr const char* kKindList = R"("bool", "int", "float", "string", "vector2", "vector3" or "quaternion")";
constexpr const char* kExample = R"({"kind": "int", "name": "CoinsAmount", "value": 0})";
constexpr const char* kFieldList =
    R"("kind", "name", "value", "useNameAsKey", "saveRuntimeEditorChanges" or "allowChangesInDrawer")";

// JSON pointer escaping of one reference token.
std::string PointerToken(std::string_view token) {
  // Works one character at a time, so the "~" of an escape it has just written is not escaped
  // again: "a/b~c" becomes "a~1b~0c".
  std::string out;
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Child(const std::string& path, std::string_view field) {
  // The root's path is the empty string, so a field of the root gives "/value" and a field of the
  // third array item gives "/2/value".
  return path + "/" + PointerToken(field);
}
std::string Child(const std::string& path, std::size_t index) {
  return path + "/" + std::to_string(index);
}

// A short description of what was found, e.g. "3.5", "\"abc\"", "an array of 2 items".
std::string Describe(const Json& j) {
  switch (j.type()) {
    case Json::value_t::array:
      return j.empty() ? "an empty array"
                       : "an array of " + std::to_string(j.size()) + (j.size() == 1 ? " item" : " items");
    case Json::value_t::object:
      return "an object";
    case Json::value_t::null:
      return "null";
    default: {
      // dump() keeps the quotes and escapes of a string. Text longer than 40 bytes is cut to 37
      // plus "...", so the result is at most 40 bytes long.
      std::string text = j.dump();
      if (text.size() > 40) text = text.substr(0, 37) + "...";
      return text;
    }
  }
}

// Gathers the assets and errors of one file. A method that fails records the error itself and
// returns an empty result, so callers test the result and must not report it again.
class FileParser {
 public:
  explicit FileParser(std::filesystem::path file) : m_file(std::move(file)) {}

  void Fail(std::string jsonPath, std::string message) {
    m_errors.push_back({m_file, std::move(jsonPath), std::move(message)});
  }

  std::optional<float> Number(const Json& j, const std::string& path) {
    if (!j.is_number()) {
      Fail(path, "expected a number, found " + Describe(j));
      return std::nullopt;
    }
    double d = j.get<double>();
    // Checked as a double before the cast, since converting a value beyond float's range is
    // undefined. 1e39 is refused here, while 0.1 passes and is merely rounded.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      Fail(path, "expected a number within the range of a float (about ±3.4e38), found " + Describe(j));
      return std::nullopt;
    }
    return static_cast<float>(d);
  }

  template <std::size_t N>
  std::optional<std::array<float, N>> Numbers(const Json& j, const std::string& path, const char* shape) {
    if (!j.is_array() || j.size() != N) {
      Fail(path, std::string("expected an array of ") + std::to_string(N) + " numbers " + shape + ", found " +
                     Describe(j));
      return std::nullopt;
    }
    std::array<float, N> out{};
    // The loop goes on after a bad component, so each one gets its own error: [1, "a", null] under
    // "/0/value" reports "/0/value/1" and "/0/value/2".
    bool ok = true;
    for (std::size_t i = 0; i < N; ++i) {
      if (auto n = Number(j[i], Child(path, i))) {
        out[i] = *n;
      } else {
        ok = false;
      }
    }
    return ok ? std::optional(out) : std::nullopt;
  }

  // Null means no asset was made; for a known kind the error has then been recorded. The name may
  // be empty here when the caller has already reported it, and the caller then drops the result.
  std::unique_ptr<ScriptableDataBase> Make(const std::string& kind, const std::string& name,
                                           const Json& value, const std::string& path) {
    if (kind == "bool") {
      if (!value.is_boolean()) return Wrong(path, "true or false", value);
      return std::make_unique<BoolScriptableData>(name, value.get<bool>());
    }
    if (kind == "int") {
      constexpr auto lo = std::numeric_limits<int>::min();
      constexpr auto hi = std::numeric_limits<int>::max();
      // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
      // each is compared in its own type and cannot wrap. 2147483648 fails the unsigned test,
      // -2147483648 passes the signed one, and 3.0 fails both because it is stored as floating
      // point.
      bool fits =
          (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= lo &&
           value.get<std::int64_t>() <= hi) ||
          (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi));
      if (!fits) return Wrong(path, "a whole number from -2147483648 to 2147483647", value);
      return std::make_unique<IntScriptableData>(name, static_cast<int>(value.get<std::int64_t>()));
    }
    if (kind == "float") {
      auto n = Number(value, path);
      return n ? std::make_unique<FloatScriptableData>(name, *n) : nullptr;
    }
    if (kind == "string") {
      if (!value.is_string()) return Wrong(path, "a string", value);
      return std::make_unique<StringScriptableData>(name, value.get<std::string>());
    }
    if (kind == "vector2") {
      auto v = Numbers<2>(value, path, "[x, y]");
      return v ? std::make_unique<Vector2ScriptableData>(name, engine::Vec2((*v)[0], (*v)[1])) : nullptr;
    }
    if (kind == "vector3") {
      auto v = Numbers<3>(value, path, "[x, y, z]");
      return v ? std::make_unique<Vector3ScriptableData>(name, engine::Vec3((*v)[0], (*v)[1], (*v)[2]))
               : nullptr;
    }
    if (kind == "quaternion") {
      auto v = Numbers<4>(value, path, "[x, y, z, w]");
      return v ? std::make_unique<QuaternionScriptableData>(name,
                                                            engine::Quat((*v)[0], (*v)[1], (*v)[2], (*v)[3]))
               : nullptr;
    }
    return nullptr;  // unknown kinds are reported by the caller
  }

  // Returns null so that Make can report and give up in one statement.
  std::unique_ptr<ScriptableDataBase> Wrong(const std::string& path, const char* expected,
                                            const Json& found) {
    Fail(path, std::string("expected ") + expected + ", found " + Describe(found));
    return nullptr;
  }

  static bool KnownKind(const std::string& kind) {
    // Must list the same kinds as Make's branches. A kind listed here without a branch there would
    // drop its asset with no error, and one missing here is refused before Make is called.
    static const char* const kinds[] = {"bool", "int", "float", "string", "vector2", "vector3", "quaternion"};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
  }

  // Empty both when the field is absent and when it has the wrong type. Only the second records an
  // error, and that error drops the asset, so a default never stands in for a malformed flag.
  std::optional<bool> Flag(const Json& asset, const char* field, const std::string& path) {
    auto it = asset.find(field);
    if (it == asset.end()) return std::nullopt;
    if (!it->is_boolean()) {
      Fail(Child(path, field),
           std::string("\"") + field + "\" must be true or false, found " + Describe(*it));
      return std::nullopt;
    }
    return it->get<bool>();
  }

  void ParseAsset(const Json& asset, const std::string& path) {
    if (!asset.is_object()) {
      Fail(path,
           std::string("expected a data asset object such as ") + kExample + ", found " + Describe(asset));
      return;
    }
    // Remembered so that the test after Make sees only this asset's errors and not those of
    // earlier assets in the file.
    std::size_t errorsBefore = m_errors.size();
    // Unknown fields are errors so that typing mistakes surface: writing "valeu" for "value"
    // reports both the unknown field and the missing one.
    for (const auto& [field, ignored] : asset.items()) {
      static const char* const fields[] = {
          "kind", "name", "value", "useNameAsKey", "saveRuntimeEditorChanges", "allowChangesInDrawer"};
      if (std::find(std::begin(fields), std::end(fields), field) == std::end(fields)) {
        Fail(Child(path, field), "unknown field \"" + field + "\": expected " + kFieldList);
      }
    }

    std::string kind;
    auto kindIt = asset.find("kind");
    if (kindIt == asset.end()) {
      Fail(path, std::string("missing \"kind\": add \"kind\" with one of ") + kKindList);
    } else if (!kindIt->is_string()) {
      Fail(Child(path, "kind"),
           std::string("expected a kind name (") + kKindList + "), found " + Describe(*kindIt));
    } else if (kind = kindIt->get<std::string>(); !KnownKind(kind)) {
      Fail(Child(path, "kind"), "unknown kind " + Describe(*kindIt) + ": expected " + kKindList);
      // An empty kind tells the code below that the problem has been reported, so the value check
      // is skipped.
      kind.clear();
    }

    std::string name;
    auto nameIt = asset.find("name");
    if (nameIt == asset.end()) {
      Fail(path, "missing \"name\": every data asset needs a non-empty name (it is the asset's key)");
    } else if (!nameIt->is_string() || nameIt->get<std::string>().empty()) {
      Fail(Child(path, "name"), "expected a non-empty string naming the asset, found " + Describe(*nameIt));
    } else {
      name = nameIt->get<std::string>();
    }

    // Read before the value, because a missing value returns early and errors in the flags would
    // then go unreported.
    auto useNameAsKey = Flag(asset, "useNameAsKey", path);
    auto saveRuntimeEditorChanges = Flag(asset, "saveRuntimeEditorChanges", path);
    auto allowChangesInDrawer = Flag(asset, "allowChangesInDrawer", path);

    auto valueIt = asset.find("value");
    if (valueIt == asset.end()) {
      Fail(path, "missing \"value\": give the asset's starting value");
      return;
    }
    if (kind.empty()) return;  // the value cannot be checked without a kind; already reported
    // Runs even when the name was refused, so that a bad value appears in the same report.
    auto made = Make(kind, name, *valueIt, Child(path, "value"));
    // A value that parsed well is still dropped when another part of the asset failed, for example
    // through an unknown field.
    if (!made || m_errors.size() != errorsBefore) return;

    made->UseNameAsKey = useNameAsKey.value_or(true);
    made->SaveRuntimeEditorChanges = saveRuntimeEditorChanges.value_or(false);
    made->AllowChangesInDrawer = allowChangesInDrawer.value_or(true);
    m_assets.push_back({std::move(made), path});
  }

  void ParseDocument(const Json& root) {
    // An empty array is accepted and gives neither assets nor errors.
    if (root.is_array()) {
      for (std::size_t i = 0; i < root.size(); ++i) ParseAsset(root[i], Child(std::string(), i));
    } else if (root.is_object()) {
      ParseAsset(root, std::string());
    } else {
      Fail("", "expected a data asset object or an array of them, found " + Describe(root));
    }
  }

  // Pairs an asset with its JSON pointer, which the later duplicate check needs to say where each
  // one stands.
  struct Parsed {
    std::unique_ptr<ScriptableDataBase> asset;
    std::string path;
  };

  std::filesystem::path m_file;
  std::vector<Parsed> m_assets;
  std::vector<DataAssetError> m_errors;
};

// Where an asset that uses its name as key was first seen, per kind and name.
using NameTable =
    std::map<std::pair<std::string, std::string>, std::pair<std::filesystem::path, std::string>>;

// Gives "data/coins.json at /3", or just the file when the asset is the root object and its path
// is empty.
std::string Where(const std::filesystem::path& file, const std::string& path) {
  return file.generic_string() + (path.empty() ? "" : " at " + path);
}

void ParseInto(std::string_view text, const std::filesystem::path& source, NameTable& names,
               DataAssetLoadResult& result) {
  FileParser parser(source);
  Json root;
  try {
    // Exceptions stay on because the error text comes from the one caught below. Comments in the
    // JSON are skipped rather than refused.
    root =
        Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; its text names line and column.
    std::string what = e.what();
    // Erases up to and including the "] ". Text that does not start with the expected prefix is
    // kept whole.
    if (auto end = what.find("] "); what.rfind("[json.exception", 0) == 0 && end != std::string::npos) {
      what.erase(0, end + 2);
    }
    parser.Fail("", "not valid JSON: " + what);
    result.errors.insert(result.errors.end(), parser.m_errors.begin(), parser.m_errors.end());
    return;
  }
  parser.ParseDocument(root);

  // Duplicates are checked against earlier files and earlier assets of this file; names enter the
  // table only if the whole file is accepted.
  NameTable local;
  for (const auto& parsed : parser.m_assets) {
    // Assets that do not use their name as key neither clash with others nor reserve the name.
    if (!parsed.asset->UseNameAsKey) continue;
    // The kind is part of the key, so an int and a float asset may share a name.
    auto id = std::make_pair(parsed.asset->KindName(), parsed.asset->name());
    const auto* earlier = names.count(id) ? &names.at(id) : local.count(id) ? &local.at(id) : nullptr;
    if (earlier) {
      // The error points at the later asset and its message names the earlier one, so both places
      // can be found from one report.
      parser.Fail(Child(parsed.path, "name"),
                  "a data asset of kind " + id.first + " named \"" + id.second + "\" already exists (" +
                      Where(earlier->first, earlier->second) +
                      "): both would share one key; rename one or set \"useNameAsKey\": false");
    } else {
      local.emplace(id, std::make_pair(source, parsed.path));
    }
  }

  // One error withholds all assets of the file, including those that parsed well. Since the names
  // of such a file are not kept either, a later file may use them without a duplicate error.
  if (!parser.m_errors.empty()) {
    result.errors.insert(result.errors.end(), parser.m_errors.begin(), parser.m_errors.end());
    return;
  }
  // No key can be in both tables after the check above, so merge moves every entry over.
  names.merge(local);
  for (auto& parsed : parser.m_assets) result.assets.push_back(std::move(parsed.asset));
}

// An empty result means that the error has been recorded. An empty file is not such a case: it
// gives an empty string, which ParseInto then reports as invalid JSON.
std::optional<std::string> ReadFile(const std::filesystem::path& file, DataAssetLoadResult& result) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.errors.push_back({file, "", "cannot open the file: check that it exists and is readable"});
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only the input stream is tested, because inserting an empty file sets the failure flag of the
  // output stream although nothing went wrong.
  if (in.bad()) {
    result.errors.push_back({file, "", "cannot read the file: check that it is readable"});
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace

// Gives "data/coins.json: at /0/value: " and then the message; the "at" part is left out when the
// error concerns the whole file.
std::string DataAssetError::ToString() const {
  return file.generic_string() + ": " + (jsonPath.empty() ? "" : "at " + jsonPath + ": ") + message;
}

// The source is not opened here; it only labels the errors.
DataAssetLoadResult DataAssetLoader::Parse(std::string_view text, const std::filesystem::path& source) {
  DataAssetLoadResult result;
  NameTable names;
  ParseInto(text, source, names, result);
  return result;
}

DataAssetLoadResult DataAssetLoader::LoadFile(const std::filesystem::path& file) {
  DataAssetLoadResult result;
  if (auto text = ReadFile(file, result)) {
    NameTable names;
    ParseInto(*text, file, names, result);
  }
  return result;
}

DataAssetLoadResult DataAssetLoader::LoadDataAssets(const std::filesystem::path& folder) {
  DataAssetLoadResult result;
  std::error_code error;
  // The overload with an error code makes a missing or unreadable folder read as false instead of
  // throwing.
  if (!std::filesystem::is_directory(folder, error)) {
    result.errors.push_back(
        {folder, "",
         "the data asset folder does not exist or is not a folder: create it or point the loader at the "
         "content's \"data\" folder"});
    return result;
  }

  std::vector<std::filesystem::path> files;
  std::filesystem::recursive_directory_iterator it(
      folder, std::filesystem::directory_options::follow_directory_symlink, error);
  // A failure to open or advance sets the error and ends the loop. The files found so far are then
  // dropped, so an incomplete listing is reported rather than loaded in part.
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    // An entry whose status cannot be read counts as no regular file and is passed over. The
    // extension is compared with case, so "a.JSON" is skipped.
    if (it->is_regular_file(ignored) && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (error) {
    result.errors.push_back(
        {folder, "", "cannot list the data asset folder (" + error.message() + "): check its permissions"});
    return result;
  }
  // Directory order is unspecified, so sorting makes the order of assets and the outcome of
  // duplicates repeatable: if "a.json" and "b.json" share a key, "b.json" is the one refused.
  std::sort(files.begin(), files.end());

  NameTable names;
  for (const auto& file : files) {
    // A file that fails adds its errors and the loop goes on, so the result can hold both assets
    // and errors.
    if (auto text = ReadFile(file, result)) ParseInto(*text, file, names, result);
  }
  return result;
}

}  // namespace ZelvoGames::Internal::DataBank
