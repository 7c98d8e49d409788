#include <wirra/builtins/registry.hpp>

#include <wirra/builtins/handlers.hpp>
#include <wirra/dcl/dcl_builtins.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>

#include <numbers>

namespace wirra {

LispResult host_nil_answer(Interp&, std::span<const Value>) { return Value::nil(); }

namespace {

using namespace builtins;
constexpr BuiltinFn kNil = host_nil_answer;

// The registration order. An entry without a handler is a name whose group is not built yet; it
// keeps its place (and so the symbol ids of later names) but is left unbound.
constexpr BuiltinDef kTable[] = {
    {"+", plus}, {"-", minus}, {"*", times}, {"/", divide}, {"1+", one_plus}, {"1-", one_minus},
    {"abs", abs_}, {"min", min_}, {"max", max_}, {"fix", fix}, {"float", float_}, {"sqrt", sqrt_},
    {"rem", rem}, {"expt", expt}, {"gcd", gcd}, {"exp", exp_}, {"log", log_}, {"sin", sin_}, {"cos", cos_},
    {"atan", atan_}, {"~", lognot}, {"logand", logand}, {"logior", logior}, {"lsh", lsh}, {"boole", boole},
    {"eval", eval}, {"set", set}, {"atof", atof}, {"ascii", ascii}, {"chr", chr}, {"rtos", rtos},
    {"read", read}, {"wcmatch", wcmatch},
    {"=", num_eq}, {"/=", num_ne}, {"<", lt}, {">", gt}, {"<=", le}, {">=", ge}, {"null", null}, {"not", null},
    {"atom", atom}, {"listp", listp}, {"numberp", numberp}, {"zerop", zerop}, {"minusp", minusp},
    {"boundp", boundp}, {"eq", eq}, {"equal", equal}, {"type", type},
    {"car", car}, {"cdr", cdr}, {"cadr", cadr}, {"caddr", caddr}, {"caar", caar}, {"cdar", cdar}, {"cddr", cddr},
    {"caadr", caadr}, {"cdadr", cdadr}, {"caaadr", caaadr}, {"cddadr", cddadr}, {"caddar", caddar},
    {"caddr", caddr}, {"cons", cons}, {"list", list}, {"length", length}, {"reverse", reverse},
    {"append", append}, {"nth", nth}, {"subst", subst}, {"assoc", assoc}, {"member", member}, {"last", last},
    {"mapcar", mapcar}, {"apply", apply}, {"foreach", foreach_fn}, {"vl-sort", vl_sort}, {"vl-remove", vl_remove},
    {"vl-position", vl_position}, {"vl-some", vl_some}, {"vl-every", vl_every}, {"vl-member-if", vl_member_if},
    {"vl-member-if-not", vl_member_if_not}, {"vl-list-length", list_length}, {"vl-remove-if", vl_remove_if},
    {"vl-remove-if-not", vl_remove_if_not},
    {"strcat", strcat}, {"strlen", strlen}, {"substr", substr}, {"strcase", strcase}, {"itoa", itoa},
    {"atoi", atoi},
    {"princ", princ}, {"prin1", prin1}, {"print", print}, {"terpri", terpri}, {"prompt", prompt}, {"open", open},
    {"close", close}, {"read-line", read_line}, {"read-char", read_char}, {"write-line", write_line},
    {"write-char", write_char}, {"load", load}, {"findfile", findfile},
    {"vl-catch-all-apply", vl_catch_all_apply}, {"vl-catch-all-error-p", vl_catch_all_error_p},
    {"vl-catch-all-error-message", vl_catch_all_error_message}, {"exit", exit_}, {"quit", exit_},
    {"*push-error-using-command*", push_error_using_command}, {"*push-error-using-stack*", push_error_using_stack},
    {"*pop-error-mode*", pop_error_mode},
    {"vl-string-position", vl_string_position}, {"vl-string-subst", vl_string_subst}, {"vl-string-search", vl_string_search},
    {"vl-string-trim", vl_string_trim}, {"vl-string-left-trim", vl_string_left_trim}, {"vl-string-right-trim", vl_string_right_trim},
    {"vl-string-mismatch", vl_string_mismatch}, {"vl-string->list", vl_string_to_list}, {"vl-list->string", vl_list_to_string},
    {"vl-prin1-to-string", vl_prin1_to_string},
    {"angtos", angtos}, {"angtof", angtof}, {"distof", distof},
    {"polar", polar}, {"angle", angle}, {"distance", distance}, {"inters", inters}, {"trans", trans},
    {"vl-file-copy", vl_file_copy}, {"vl-file-delete", vl_file_delete}, {"vl-file-rename", vl_file_rename}, {"vl-file-size", vl_file_size},
    {"vl-file-systime", vl_file_systime}, {"vl-directory-files", vl_directory_files}, {"vl-filename-base", vl_filename_base},
    {"vl-filename-directory", vl_filename_directory}, {"vl-filename-extension", vl_filename_extension}, {"vl-filename-mktemp", vl_filename_mktemp},
    {"vl-mkdir", vl_mkdir},
    {"ver", ver}, {"vl-load-com", vl_load_com}, {"vl-load-all", vl_load_all}, {"vl-doc-export", vl_doc_export},
    {"vl-doc-set", vl_doc_set}, {"vl-doc-ref", vl_doc_ref}, {"vl-symbol-name", vl_symbol_name},
    {"vl-symbol-value", vl_symbol_value}, {"vl-symbolp", vl_symbolp}, {"trace", trace}, {"untrace", trace},
    {"alert", alert},
    {"getvar", getvar}, {"setvar", setvar}, {"command", command}, {"command-s", command_s}, {"entmake", entmake},
    {"entmakex", entmakex}, {"entget", entget}, {"entmod", entmod}, {"entdel", entdel}, {"entlast", entlast},
    {"handent", handent}, {"snvalid", snvalid}, {"ssget", ssget}, {"ssadd", ssadd}, {"ssdel", ssdel},
    {"sslength", sslength}, {"ssname", ssname}, {"ssmemb", ssmemb}, {"tblnext", tblnext}, {"tblsearch", tblsearch},
    {"namedobjdict", namedobjdict}, {"dictsearch", dictsearch}, {"dictnext", dictnext}, {"dictadd", dictadd},
    {"dictremove", dictremove}, {"layoutlist", layoutlist},
    {"initget", initget}, {"entsel", entsel}, {"nentsel", nentsel}, {"getpoint", getpoint}, {"getcorner", getcorner},
    {"getdist", getdist}, {"getangle", getangle}, {"getorient", getorient}, {"getkword", getkword}, {"getint", getint},
    {"getreal", getreal}, {"getstring", getstring}, {"getfiled", getfiled},
    {"entnext", entnext}, {"textbox", textbox}, {"entupd", entupd}, {"redraw", redraw},
    {"textscr", kNil}, {"graphscr", kNil},
    {"grdraw", grdraw}, {"grtext", grtext}, {"grread", grread}, {"regapp", regapp}, {"xdsize", xdsize},
    {"xdroom", xdsize}, {"acad_strlsort", acad_strlsort}, {"vlax-curve-getPointAtParam", curve_point_at_param},
    {"vlax-curve-getParamAtPoint", curve_param_at_point}, {"vlax-curve-getDistAtParam", curve_dist_at_param},
    {"vlax-curve-getParamAtDist", curve_param_at_dist}, {"vlax-curve-getStartParam", curve_start_param},
    {"vlax-curve-getEndParam", curve_end_param}, {"vlax-curve-getLength", curve_length}, {"vlax-curve-isClosed", curve_is_closed},
    {"vlax-curve-isPeriodic", curve_is_periodic}, {"vlax-curve-getClosestPointTo", curve_closest_point_to},
    {"vlax-curve-getFirstDeriv", curve_first_deriv},
    // The dialog builtins belong to dcl/, which binds them with bind_builtin (see registry.hpp);
    // end_image shares the nil answer.
    {"load_dialog", nullptr}, {"new_dialog", nullptr}, {"action_tile", nullptr}, {"set_tile", nullptr},
    {"get_tile", nullptr}, {"start_dialog", nullptr}, {"done_dialog", nullptr}, {"unload_dialog", nullptr},
    {"mode_tile", nullptr}, {"start_list", nullptr}, {"add_list", nullptr}, {"end_list", nullptr},
    {"start_image", nullptr}, {"fill_image", nullptr}, {"slide_image", nullptr}, {"end_image", kNil},
    {"dimx_tile", nullptr}, {"dimy_tile", nullptr}, {"term_dialog", nullptr}, {"get_attr", nullptr},
    {"set_tile_focus", nullptr},
    {"vl-remove-if", vl_remove_if}, {"vl-remove-if-not", vl_remove_if_not}, {"vl-sort-i", vl_sort_i},
    {"vl-list*", list_star}, {"vl-consp", vl_consp},
    {"vl-princ-to-string", vl_princ_to_string}, {"vl-string-elt", vl_string_elt}, {"vl-string-translate", vl_string_translate},
    {"cadddr", cadddr}, {"cdddr", cdddr}, {"caaar", caaar}, {"cdaar", cdaar}, {"cddar", cddar}, {"cadadr", cadadr},
    {"caaddr", caaddr}, {"cdaddr", cdaddr}, {"cddddr", cddddr},
    {"atoms-family", atoms_family},
    {"vl-file-directory-p", vl_file_directory_p}, {"getenv", getenv}, {"setenv", setenv},
    {"cvunit", cvunit}, {"startapp", startapp}, {"gc", kNil}, {"textpage", kNil}, {"xstrcase", xstrcase},
    {"initdia", kNil}, {"setfunhelp", setfunhelp}, {"menugroup", kNil}, {"findtrustedfile", findtrustedfile},
    {"acad_colordlg", kNil},
    {"vports", vports}, {"osnap", osnap}, {"sssetfirst", sssetfirst}, {"ssgetfirst", ssgetfirst},
    {"tblobjname", tblobjname}, {"nentselp", nentselp}, {"menucmd", menucmd}, {"help", help}, {"layout", layout},
    {"getcfg", getcfg}, {"setcfg", setcfg}, {"cadar", cadar},
    {"acet-autoload2", kNil}, {"acet-autoload", kNil}, {"acet-init-fas-lib", kNil},
    {"acet-str-format", acet_str_format}, {"acet-alert", alert},
    {"acet-error-init", kNil}, {"acet-error-restore", kNil}, {"acet-set-cmdecho", kNil}, {"findfileet", kNil},
    {"initcommandversion", kNil},
    {"acet-str-replace", acet_str_replace}, {"acet-str-to-list", acet_str_to_list}, {"acet-str-space-trim", acet_str_space_trim},
    {"acet-str-equal", acet_str_equal}, {"acet-calc-round", acet_calc_round}, {"acet-filename-ext-remove", acet_filename_ext_remove},
    {"acet-filename-path-remove", acet_filename_path_remove}, {"acet-list-m-assoc", list_m_assoc},
    {"acet-geom-vector-add", acet_geom_vector_add}, {"acet-geom-vector-scale", acet_geom_vector_scale}, {"acet-geom-delta-vector", acet_geom_delta_vector},
    {"acet-geom-midpoint", acet_geom_midpoint}, {"acet-geom-unit-vector", acet_geom_unit_vector}, {"acet-geom-z-axis", acet_geom_z_axis},
    {"acet-geom-list-extents", acet_geom_list_extents},
    {"arx", kNil}, {"arxload", kNil}, {"arxunload", kNil}, {"xload", kNil}, {"xunload", kNil},
    {"vl-bb-ref", vl_bb_ref}, {"vl-bb-set", vl_bb_set},
    {"vlr-types", kNil}, {"vlr-acdb-reactor", kNil}, {"vlr-editor-reactor", kNil}, {"vlr-command-reactor", kNil},
    {"vlr-lisp-reactor", kNil}, {"vlr-dwg-reactor", kNil}, {"vlr-object-reactor", kNil},
    {"vlr-linker-reactor", kNil}, {"vlr-miscellaneous-reactor", kNil}, {"vlr-remove", kNil}, {"vlr-added", kNil},
    {"vlr-reaction-names", kNil}, {"vlr-reactions", kNil}, {"vlr-set-notification", kNil},
    {"vlr-trace-on", kNil}, {"vlax-get-acad-object", kNil}, {"vlax-import-type-library", kNil},
    {"vlax-remove-cmd", kNil}, {"vla-get-modelspace", kNil}, {"vla-get-activedocument", kNil},
    {"vla-get-paper_space", kNil}, {"vla-get-blocks", kNil}, {"vla-get-layers", kNil}, {"vla-add", kNil},
    {"vla-put-", kNil}, {"vlax-create-object", kNil}, {"vlax-get-object", kNil}, {"vlax-get-property", kNil},
    {"vlax-put-property", kNil}, {"vlax-invoke-method", kNil}, {"vlax-release-object", kNil},
    {"vlax-property-available-p", kNil}, {"vlax-method-applicable-p", kNil}, {"vlax-dump-object", kNil},
    {"vlax-ename->vla-object", kNil}, {"vlax-vla-object->ename", kNil}, {"vlax-read-enabled-p", kNil},
    {"vlax-write-enabled-p", kNil}, {"vlax-make-variant", kNil}, {"vlax-make-safearray", kNil},
    {"vlax-safearray-fill", kNil}, {"vlax-safearray-get-element", kNil}, {"vlax-safearray-put-element", kNil},
    {"vlax-safearray-list", kNil}, {"vlax-variant-value", kNil}, {"vlax-variant-type", kNil},
    {"alloc", alloc}, {"pragma", kNil}, {"_vlisp-version", vlisp_version}, {"defun-q-list", defun_q_list},
    {"defun-q-list-set", defun_q_list_set},
    {"vl-acad-defun", kNil}, {"vl-acad-undefun", kNil}, {"vlax-add-cmd", kNil}, {"vl-propagate", kNil},
    {"vla-get-utility", kNil}, {"getfilesupportlang", getfilesupportlang}, {"vl-load-reactors", kNil},
    {"expand", alloc}, {"wirra-extensions", wirra_extensions},
};

static_assert(std::size(kTable) == 373, "the registration table has 373 function entries");

}  // namespace

std::span<const BuiltinDef> builtin_table() { return kTable; }

void bind_builtin(Interp& interp, std::string_view name, BuiltinFn fn) {
  const SymbolId id = interp.symbols.intern(name);
  interp.set_global(id, Value::subr(fn, id));
}

void install_builtins(Interp& interp) {
  for (const BuiltinDef& def : kTable) {
    const SymbolId id = interp.symbols.intern(def.name);  // interned even when unbound: ids follow the table
    if (def.fn != nullptr) interp.set_global(id, Value::subr(def.fn, id));
  }
  interp.set_global(interp.symbols.intern("pi"), Value::real(std::numbers::pi));
  interp.set_global(interp.symbols.intern("pause"), Value::str("\\"));
  dcl::install_dcl_builtins(interp);
}

kit::Result<std::array<double, 3>, LispError> point3_arg(const Value& value) {
  if (!value.is_cons()) return kit::Err(bad_argument("2D/3D point: ", value));
  KIT_TRY_ASSIGN(double x, number_to_real(value.car()));
  const Value& rest = value.cdr();
  if (!rest.is_cons()) return kit::Err(bad_argument("2D/3D point: ", value));
  KIT_TRY_ASSIGN(double y, number_to_real(rest.car()));
  double z = 0.0;
  if (rest.cdr().is_cons()) {
    KIT_TRY_ASSIGN(z, number_to_real(rest.cdr().car()));
  }
  return std::array<double, 3>{x, y, z};
}

kit::Result<std::array<double, 2>, LispError> point2_arg(const Value& value) {
  if (!value.is_cons()) return kit::Err(bad_argument("2D/3D point: ", value));
  KIT_TRY_ASSIGN(double x, number_to_real(value.car()));
  const Value& rest = value.cdr();
  if (!rest.is_cons()) return kit::Err(bad_argument("2D/3D point: ", value));
  KIT_TRY_ASSIGN(double y, number_to_real(rest.car()));
  return std::array<double, 2>{x, y};
}

}  // namespace wirra
