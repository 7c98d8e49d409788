#include <orvo/cad/entities/dynamic_block.hpp>

namespace orvo::cad::entities {

const DynamicAction* find_wildcard_lookup_action(const std::vector<DynamicAction>& actions) {
  const DynamicAction* most = nullptr;
  for (const DynamicAction& a : actions) {
    if (a.kind != DynamicActionKind::Lookup || a.lookup_rows.empty()) continue;
    for (const LookupRow& row : a.lookup_rows) {
      if (row.name.find('*') != std::string::npos) return &a;
    }
    if (!most || a.lookup_rows.size() >= most->lookup_rows.size()) most = &a;
  }
  return most;
}

std::vector<const DynamicParameter*> linear_parameters(const std::vector<DynamicParameter>& parameters) {
  std::vector<const DynamicParameter*> out;
  for (const DynamicParameter& p : parameters) {
    if (p.kind == DynamicParameterKind::Linear) out.push_back(&p);
  }
  return out;
}

}  // namespace orvo::cad::entities
