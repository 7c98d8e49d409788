#pragma once
// A drawing holding one record of each kind of outside content, viewing, geography and centre
// marks, with values off their defaults so that a lost value shows.
#include <tarsk/sections/document.hpp>

#include <numbers>

namespace tarsk_writer_test {

inline tarsk::DxfDocument reference_drawing() {
  using namespace tarsk;
  DxfDocument doc;
  Sun sun;
  sun.julian_day = 2460000;
  sun.time = 3600;
  sun.intensity = 2.5;
  doc.entities.push_back(make_entity(sun));
  Camera camera;
  camera.name = "Front";
  camera.location = {1.0, 2.0, 3.0};
  camera.target = {4.0, 5.0, 6.0};
  camera.lens_length = 35.0;
  camera.projection = CameraProjection::Orthographic;
  doc.entities.push_back(make_entity(camera));
  OleFrame ole;
  ole.ole_version = 2;
  ole.data_length = 4;
  ole.binary_data = {"DEADBEEF"};
  doc.entities.push_back(make_entity(ole));
  GeoPositionMarker marker;
  marker.position = {7.0, 8.0, 0.0};
  marker.radius = 2.0;
  marker.landing_gap = 0.5;
  marker.notes = "Pin";
  doc.entities.push_back(make_entity(marker));
  CoordinationModel model;
  model.insertion_point = {10.0, 0.0, 0.0};
  model.rotation = std::numbers::pi / 2.0;
  model.transform_matrix[3] = 9.0;
  doc.entities.push_back(make_entity(model));
  NavisworksModel navis;
  navis.file_path = "site.nwd";
  navis.file_found = true;
  navis.scale_y = 2.0;
  doc.entities.push_back(make_entity(navis));
  Centerline centerline;
  centerline.start_point = {0.0, 0.0, 0.0};
  centerline.end_point = {0.0, 10.0, 0.0};
  centerline.cross_gap = 2.0;
  doc.entities.push_back(make_entity(centerline));
  CenterMark mark;
  mark.center = {3.0, 3.0, 0.0};
  mark.cross_size = 1.0;
  mark.rotation = std::numbers::pi / 6.0;
  doc.entities.push_back(make_entity(mark));
  Wipeout wipeout;
  wipeout.insertion_point = {1.0, 1.0, 0.0};
  wipeout.u_vector = {1.0, 0.0, 0.0};
  wipeout.v_vector = {0.0, 1.0, 0.0};
  wipeout.image_size_u = 4.0;
  wipeout.image_size_v = 2.0;
  wipeout.clip_vertices = {{-0.5, -0.5, 0.0}, {3.5, 1.5, 0.0}};
  wipeout.clipping_boundary_type = 1;
  doc.entities.push_back(make_entity(wipeout));
  GeoData geo;
  geo.coordinate_type = GeoCoordinateType::Geographic;
  geo.design_point = {100.0, 200.0, 0.0};
  geo.face_indices = {0, 1, 2, 3, 4, 5, 6};
  geo.source_mesh_points = {{1.0, 2.0, 0.0}};
  geo.dest_mesh_points = {{3.0, 4.0, 0.0}};
  doc.entities.push_back(make_entity(geo));
  Section section;
  section.name = "Cut";
  doc.entities.push_back(make_entity(section));
  return doc;
}

}  // namespace tarsk_writer_test
