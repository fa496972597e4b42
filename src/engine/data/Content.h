// The data loader: content/project.json, scene files and templates, read with nlohmann-json.
//
// A scene file:  {"objects": [ OBJECT, ... ]}
// OBJECT:        {"name": "Door_03", "tag": "ActivObj", "layer": "Default" or 0..31,
//                 "active": true, "position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//                 "scale": [x, y, z],
//                 "components": [{"type": "SkaffDoorOpen", "enabled": true, "_angldoor": 90}],
//                 "children": [ OBJECT, ... ]}
//             or {"template": "Name", ...the keys above override the template's root...,
//                 "components": [...merged by type into the root's...],
//                 "children": [...added...],
//                 "overrides": {"child/path": {keys of OBJECT except children}}}
// A template file (content/templates/NAME.json) is one OBJECT; references inside it start at
// its own root. Field values: numbers, strings, true/false, [lists], {"ref": "path"},
// {"ref": "path", "component": "Type"}, {"template": "Name"}, {"clip": "name"},
// {"sprite": "name"}; scene events are [{"target": "path", "component": "Type", "op": "Name",
// "arg": value}].
// Every error names the file, the JSON pointer and what was expected; a file with errors is
// refused whole.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Reads project.json; false with the errors listed.
bool loadProject(const std::string& path, Project& out, std::vector<std::string>& errors);

class ContentLoader : public ContentSource {
public:
    explicit ContentLoader(const Project& project);

    bool loadScene(int index, SceneDesc& out, std::vector<std::string>& errors) override;
    const ObjectDesc* findTemplate(const std::string& name, std::vector<std::string>& errors) override;
    std::string checkAsset(const AssetName& a) override;

    // Reads any scene file (tests, tools).
    bool loadSceneFile(const std::string& path, SceneDesc& out, std::vector<std::string>& errors);
    // Services that own clips or sprites say which names exist.
    void setAssetChecker(AssetName::Kind kind, std::function<bool(const std::string&)> exists);

private:
    struct TemplateEntry {
        std::unique_ptr<ObjectDesc> desc;
        std::vector<std::string> errors;
        bool loading = false;
    };
    const Project& project_;
    std::map<std::string, TemplateEntry> templates_;
    std::function<bool(const std::string&)> checkers_[3];
    friend struct ObjectParser;
};

}  // namespace engine
