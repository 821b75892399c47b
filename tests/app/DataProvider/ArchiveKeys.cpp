/*
 * Archives an object as an XML property list and reads the plist back to report, for each key the
 * object encoded, what kind of value it holds. archivedKeys finds the root object through
 * $top/root, skips its $class entry, and hands each value to kindOf. kindOf follows CF$UID
 * references into $objects: reference 0 is null, a string target is string, a target with a class
 * reference reports that class's $classname, and inline scalars report their plist type.
 */
#include "tests/app/DataProvider/ArchiveKeys.h"

#include "platform/foundation/PropertyList.h"

namespace archivekeys {

using foundation::Value;

namespace {

std::size_t uidOf(const Value& value) {
    return static_cast<std::size_t>(value["CF$UID"].intValue());
}

bool isUid(const Value& value) {
    const auto* dict = value.dictionary();
    return dict && dict->size() == 1 && dict->contains("CF$UID");
}

std::string kindOf(const Value& value, const foundation::Array& objects) {
    if (isUid(value)) {
        std::size_t uid = uidOf(value);
        if (uid == 0) return "null";
        const Value& target = objects.at(uid);
        if (target.isString()) return "string";
        const Value& classRef = target["$class"];
        if (isUid(classRef)) return objects.at(uidOf(classRef))["$classname"].textForm();
        // A referenced value with no class reference is classified by recursing on that value
        // itself.
        return kindOf(target, objects);
    }
    switch (value.type()) {
        case Value::Type::String:
            return "string";
        case Value::Type::Integer:
            return "integer";
        case Value::Type::Real:
            return "real";
        case Value::Type::Bool:
            return "bool";
        default:
            return "other";
    }
}

}  // namespace

KeyKinds archivedKeys(const std::shared_ptr<foundation::Coding>& object) {
    KeyKinds out;
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveObject(object),
                                                         foundation::PropertyListFormat::Xml);
    // Archiving or plist-reading failure yields an empty map rather than an error.
    if (!bytes) return out;
    auto plist = foundation::propertylist::read(*bytes);
    if (!plist) return out;
    const foundation::Array* objects = (*plist)["$objects"].array();
    auto root = static_cast<std::size_t>((*plist)["$top"]["root"]["CF$UID"].intValue());
    const Value& stored = objects->at(root);
    for (const auto& [key, value] : *stored.dictionary()) {
        if (key == "$class") continue;
        out[key] = kindOf(value, *objects);
    }
    return out;
}

}  // namespace archivekeys
