#pragma once
// A DWG leader names the entity it annotates (an MTEXT, a tolerance or a block reference) by
// handle; once every entity is in the document the leader gets that entity's id and kind.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>

namespace orvo::cad::dwg {

// The leader's annotation kind (0 none, 1 MTEXT, 2 tolerance, 3 block reference) for the DWG
// annotation type (0 MTEXT, 1 tolerance, 2 block reference, 3 none; others none).
std::uint8_t leader_annotation_kind(std::uint16_t dwg_annotation_type);

// Sets `aux_kind` and `aux_value` (the annotation's id) of every leader of the document's store
// whose DWG record names an annotation that arrived. An annotation that did not arrive leaves the
// leader unannotated, with a debug line. Returns how many leaders were linked.
std::uint64_t link_leader_annotations(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
