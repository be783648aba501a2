#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace bf {

class World;
class Scene;

// Scene and template files (JSON):
//   { "objects": [ {
//       "name": "Hips", "tag": "Player", "layer": 9, "active": true,
//       "position": [0,1,0], "rotation": [0,90,0] (Euler degrees), "scale": [1,1,1],
//       "template": "Templates/Coin",              (optional: start from a copy of a template)
//       "components": [ { "type": "Rigidbody", "mass": 2.0, "target": "#Root/Child" } ],
//       "overrides": [ { "type": "Coin", "value": 5 } ],   (fields of the template's components)
//       "children": [ ... ] } ] }
// References to objects of the same file are "#Root/Child/[index]"; assets are resource paths.
// Any problem gives one error "file: /location: problem" and builds nothing.
bool BuildObjects(World& world, const Json& doc, const std::string& fileName, Scene* scene,
                  std::vector<SceneObject*>& roots, std::string& error);
// Text quoted from data, made fit for one log line: control characters become "<U+000A>".
std::string OneLineText(std::string_view text);
// Parses the JSON text first; syntax errors name the line and column.
bool BuildObjectsFromText(World& world, const std::string& text, const std::string& fileName, Scene* scene,
                          std::vector<SceneObject*>& roots, std::string& error);
// Loads a scene file by resource path (e.g. "scenes/Main") into scene and activates it.
bool LoadSceneFile(World& world, Scene& scene, const std::string& resourcePath, std::string& error);
// Reads <assets>/scenes/build.json ({"scenes": ["scenes/Loader", ...]}) into the world's build list.
bool LoadBuildList(World& world, std::string& error);

}  // namespace bf
