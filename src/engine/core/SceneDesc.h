// A scene or a template as data: what the loader reads from JSON and the world builds objects
// from. Template instances are already expanded; every value keeps the JSON pointer it came
// from so that errors found while building can name the place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

struct TypeInfo;
struct FieldInfo;

struct FieldDesc {
    const FieldInfo* field = nullptr;
    Value value;
    std::string pointer;  // JSON pointer of the value in its file
    std::string file;
    bool local = false;   // written in a template file: references resolve inside the instance
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDesc> fields;
    std::string pointer;
    std::string file;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    bool templateRoot = false;  // root of a template instance: local references start here
    std::string pointer;
    std::string file;
};

struct SceneDesc {
    std::string file;
    std::vector<ObjectDesc> roots;
};

// Where the world gets scenes and templates (implemented by the data loader).
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // Reads scene `index` of the build list; false (with every error listed) if refused.
    virtual bool loadScene(int index, SceneDesc& out, std::vector<std::string>& errors) = 0;
    // The expanded template of that name, or null with the errors listed.
    virtual const ObjectDesc* findTemplate(const std::string& name, std::vector<std::string>& errors) = 0;
    // "" when the named clip or sprite exists (or cannot be checked), else an error text.
    virtual std::string checkAsset(const AssetName& a) = 0;
};

}  // namespace engine
