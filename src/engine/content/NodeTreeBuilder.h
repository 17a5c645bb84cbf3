#pragma once
// NodeTreeBuilder: the first pass over the node entries of a scene or template file. Internal to
// the content loader.
//
// A node entry:
//   { "id": "managers", "name": "Managers", "active": true, "layer": 0, "tag": "Untagged",
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "GameManager", "fields": { ... } } ], "children": [ ... ] }
// Only "name" is required. rotation is Euler angles in degrees (see Quaternion.h for the order);
// layer is 0..31; ids are unique within the file.
//
// A template instance:
//   { "template": "templates/Hit.template.json", "id": ..., "name": ..., "active": ...,
//     "position"/"rotation"/"scale": ...,
//     "overrides": [ { "node": "Body/Arm", "component": "Enemy", "fields": { ... } } ] }
// is a fresh copy of the template's tree; name and transform keys replace the template root's,
// "node" is a path of names below the instance root ("" for the root itself), and override fields
// are read in this file (their references name this file's ids).
//
// Nodes are built outside any world, so nothing runs while a file is built. Field writes wait
// for the second pass (BuildContext::RunDeferred).
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/content/BuildContext.h"
#include "engine/content/ContentValue.h"

namespace engine {
class Node;
}

namespace engine::content {

class NodeTreeBuilder {
 public:
  explicit NodeTreeBuilder(BuildContext& context) : m_context(context) {}

  // The node (or template instance) of one entry, with its subtree. Problems are reported and
  // building goes on, so a node always comes back (possibly a stand-in) for any entry that is an
  // object; null only when the entry is no object.
  std::unique_ptr<Node> Build(const ContentValue& entry, const std::string& pointer);

 private:
  std::unique_ptr<Node> BuildPlain(const ContentValue& entry, const std::string& pointer);
  std::unique_ptr<Node> BuildInstance(const ContentValue& entry, const std::string& pointer);
  void ApplyCommon(Node& node, const ContentValue& entry, const std::string& pointer);
  void AddComponents(Node& node, const ContentValue& list, const std::string& pointer);
  void DeferOverrides(Node& instance, const std::string& templateFile, const ContentValue& list,
                      const std::string& pointer);

  BuildContext& m_context;
};

}  // namespace engine::content
