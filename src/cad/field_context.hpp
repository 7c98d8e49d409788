#pragma once
// Field values of a drawing: which entity texts may hold field codes, the entity properties those
// codes name, and the clock the snapshot is taken with. FieldContext's drawing constructor is
// defined here.

#include <orvo/cad/field.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {
class Entity;
}
namespace orvo::core::document {
class Document;
}

namespace orvo::cad::field {

// The texts of one entity searched for field codes: a TEXT's value, an MTEXT's contents, every
// cell of a TABLE row by row. Attributes, dimensions and leaders are not searched.
std::vector<std::string_view> entity_field_texts(const entities::Entity& entity);

// Whether any field text of the drawing holds a field code.
bool has_field_code(const core::document::Document& doc);

// The object-property fields named anywhere in the drawing, sorted by object id then property
// (byte order), each pair once.
std::vector<ObjectFieldRef> collect_object_refs(const core::document::Document& doc);

// Whole seconds since 1970-01-01 UTC by the system clock; 0 when the clock lies before 1970.
std::int64_t clock_now();

// The current user's name for "Login": the trimmed display name, else USERNAME, else USER, else "".
std::string login_name();

}  // namespace orvo::cad::field
