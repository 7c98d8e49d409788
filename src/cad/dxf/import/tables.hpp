#pragma once
// The table passes of the DXF import: linetypes, layers, dimension styles, header and dictionary
// variables, application ids, text styles, UCSs, named views and layouts. Each takes the parsed
// drawing read-only and the document under construction; none fails.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::cad::dxf::import {

void import_linetypes(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_layers(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_dimension_styles(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_header_variables(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_dictionary_variables(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_appids(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_text_styles(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_ucs_table(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_named_views(const tarsk::DxfDocument& source, core::document::Document& doc);
void import_layouts(const tarsk::ObjectTable& objects, core::document::Document& doc);

// Frozen-layer lists of viewport entities given as layer handles become layer names; entries that
// name no layer of the file are dropped.
void resolve_viewport_frozen_layers(const tarsk::DxfDocument& source, core::document::Document& doc);

// SHX font files the text styles name (font and big font) that no loaded font answers to, each
// once (ASCII case ignored), in style order. TrueType and OpenType fonts are not SHX fonts.
std::vector<std::string> find_missing_shx_fonts(const core::document::TextStyleTable& styles);

// The drawing measurement setting read by the hatch pattern lookup: $MEASUREMENT of the last
// imported drawing, -1 when no measurement system is known.
std::int16_t drawing_measurement();

// Group code's first pair, trimmed and read as a signed 16-bit integer; none when absent or not one.
std::optional<std::int16_t> pair_value_i16(std::span<const tarsk::RawPair> pairs, std::int32_t code);

}  // namespace orvo::cad::dxf::import
