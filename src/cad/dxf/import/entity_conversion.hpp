#pragma once
// One DXF-library entity to one document entity: the per-kind conversion, and the default road
// that also records the object coordinate system of the planar kinds.
//
// Kinds the document has no entity for give UnsupportedEntity with the kind's display name; a
// record that does not match its kind gives ConversionError "Failed to downcast {kind}".

#include <orvo/cad/dxf/import/import_error.hpp>
#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/entity.hpp>
#include <tarsk/sections/document.hpp>

#include <kit/result.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvo::cad::dxf::import {

using EntityResult = kit::Result<std::unique_ptr<entities::Entity>, DxfImportError>;

// The display name of a library kind ("Line", "Proxy", "PdfUnderlay", ...).
std::string_view kind_display_name(tarsk::DxfEntityKind kind);
// What a skip report names an entity by: the kind's display name, or for a record the library
// keeps in raw form, its DXF type name ("HATCH").
std::string entity_report_name(const tarsk::DxfEntity& e);

// The per-kind conversion with properties from `linetypes` (see properties.hpp).
[[nodiscard]] EntityResult convert_library_entity(const tarsk::DxfEntity& e, entities::EntityId id,
                                                  std::span<const tarsk::DxfLinetype> linetypes);
// The default road: convert, then record the OCS normal and elevation of Circle, Arc, Polyline,
// LwPolyline, Insert, Solid and Trace whose extrusion is neither +Z nor -Z.
[[nodiscard]] EntityResult convert_entity_with_ocs(const tarsk::DxfEntity& e, entities::EntityId id,
                                                   std::span<const tarsk::DxfLinetype> linetypes);
// An IMAGE the library keeps in raw form; its file comes from the IMAGEDEF object it names, made
// absolute against `base_directory` when relative.
[[nodiscard]] EntityResult convert_image(const tarsk::ProxyEntity& raw, entities::EntityId id,
                                         const tarsk::DxfDocument& source,
                                         const std::optional<std::filesystem::path>& base_directory,
                                         std::span<const tarsk::DxfLinetype> linetypes);
// The same for the library's typed IMAGE record.
[[nodiscard]] EntityResult convert_image(const tarsk::DxfEntity& e, entities::EntityId id,
                                         const tarsk::DxfDocument& source,
                                         const std::optional<std::filesystem::path>& base_directory,
                                         std::span<const tarsk::DxfLinetype> linetypes);

// A multileader; `source`, when given, names the block of block content and the text style.
[[nodiscard]] EntityResult convert_mleader(const tarsk::DxfEntity& e, entities::EntityId id,
                                           const tarsk::DxfDocument* source,
                                           std::span<const tarsk::DxfLinetype> linetypes);

// As above with the installed process-wide LTYPE records.
[[nodiscard]] EntityResult convert_entity_with_ocs(const tarsk::DxfEntity& e, entities::EntityId id);

}  // namespace orvo::cad::dxf::import
