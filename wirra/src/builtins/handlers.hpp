#pragma once
// The builtin handlers, one per builtin (several names may share one). Internal to the builtin
// library: the registry binds them by name.

#include <wirra/interp/value.hpp>

#include <span>

namespace wirra::builtins {

#define WIRRA_BUILTIN(name) [[nodiscard]] LispResult name(Interp& interp, std::span<const Value> args)

// Arithmetic and bitwise.
WIRRA_BUILTIN(plus); WIRRA_BUILTIN(minus); WIRRA_BUILTIN(times); WIRRA_BUILTIN(divide);
WIRRA_BUILTIN(one_plus); WIRRA_BUILTIN(one_minus); WIRRA_BUILTIN(abs_); WIRRA_BUILTIN(min_);
WIRRA_BUILTIN(max_); WIRRA_BUILTIN(fix); WIRRA_BUILTIN(float_); WIRRA_BUILTIN(sqrt_); WIRRA_BUILTIN(rem);
WIRRA_BUILTIN(expt); WIRRA_BUILTIN(gcd); WIRRA_BUILTIN(exp_); WIRRA_BUILTIN(log_); WIRRA_BUILTIN(sin_);
WIRRA_BUILTIN(cos_); WIRRA_BUILTIN(atan_); WIRRA_BUILTIN(lognot); WIRRA_BUILTIN(logand);
WIRRA_BUILTIN(logior); WIRRA_BUILTIN(lsh); WIRRA_BUILTIN(boole);

// Evaluation, symbols, error trapping, queries.
WIRRA_BUILTIN(eval); WIRRA_BUILTIN(set); WIRRA_BUILTIN(vl_doc_set); WIRRA_BUILTIN(vl_doc_ref);
WIRRA_BUILTIN(vl_doc_export); WIRRA_BUILTIN(vl_symbol_name); WIRRA_BUILTIN(vl_symbol_value);
WIRRA_BUILTIN(vl_symbolp); WIRRA_BUILTIN(vl_consp); WIRRA_BUILTIN(vl_bb_ref); WIRRA_BUILTIN(vl_bb_set);
WIRRA_BUILTIN(vl_catch_all_apply); WIRRA_BUILTIN(vl_catch_all_error_p); WIRRA_BUILTIN(vl_catch_all_error_message);
WIRRA_BUILTIN(exit_); WIRRA_BUILTIN(defun_q_list); WIRRA_BUILTIN(defun_q_list_set); WIRRA_BUILTIN(alert);
WIRRA_BUILTIN(wirra_extensions); WIRRA_BUILTIN(ver); WIRRA_BUILTIN(vlisp_version); WIRRA_BUILTIN(vl_load_com);
WIRRA_BUILTIN(vl_load_all); WIRRA_BUILTIN(trace); WIRRA_BUILTIN(alloc); WIRRA_BUILTIN(atoms_family);
WIRRA_BUILTIN(setfunhelp); WIRRA_BUILTIN(getfilesupportlang); WIRRA_BUILTIN(push_error_using_command);
WIRRA_BUILTIN(push_error_using_stack); WIRRA_BUILTIN(pop_error_mode);

// Comparison and type predicates.
WIRRA_BUILTIN(num_eq); WIRRA_BUILTIN(num_ne); WIRRA_BUILTIN(lt); WIRRA_BUILTIN(gt); WIRRA_BUILTIN(le);
WIRRA_BUILTIN(ge); WIRRA_BUILTIN(null); WIRRA_BUILTIN(atom); WIRRA_BUILTIN(listp); WIRRA_BUILTIN(numberp);
WIRRA_BUILTIN(zerop); WIRRA_BUILTIN(minusp); WIRRA_BUILTIN(boundp); WIRRA_BUILTIN(eq); WIRRA_BUILTIN(equal);
WIRRA_BUILTIN(type);

// Lists.
WIRRA_BUILTIN(car); WIRRA_BUILTIN(cdr); WIRRA_BUILTIN(caar); WIRRA_BUILTIN(cadr); WIRRA_BUILTIN(cdar);
WIRRA_BUILTIN(cddr); WIRRA_BUILTIN(caaar); WIRRA_BUILTIN(caadr); WIRRA_BUILTIN(cadar); WIRRA_BUILTIN(caddr);
WIRRA_BUILTIN(cdaar); WIRRA_BUILTIN(cdadr); WIRRA_BUILTIN(cddar); WIRRA_BUILTIN(cdddr); WIRRA_BUILTIN(caaadr);
WIRRA_BUILTIN(caaddr); WIRRA_BUILTIN(cadadr); WIRRA_BUILTIN(caddar); WIRRA_BUILTIN(cadddr); WIRRA_BUILTIN(cddadr);
WIRRA_BUILTIN(cdaddr); WIRRA_BUILTIN(cddddr); WIRRA_BUILTIN(cons); WIRRA_BUILTIN(list); WIRRA_BUILTIN(list_star);
WIRRA_BUILTIN(length); WIRRA_BUILTIN(list_length); WIRRA_BUILTIN(reverse); WIRRA_BUILTIN(append);
WIRRA_BUILTIN(last); WIRRA_BUILTIN(nth); WIRRA_BUILTIN(member); WIRRA_BUILTIN(assoc); WIRRA_BUILTIN(list_m_assoc);
WIRRA_BUILTIN(subst);

// Higher-order and searching.
WIRRA_BUILTIN(mapcar); WIRRA_BUILTIN(apply); WIRRA_BUILTIN(foreach_fn); WIRRA_BUILTIN(vl_some);
WIRRA_BUILTIN(vl_every); WIRRA_BUILTIN(vl_member_if); WIRRA_BUILTIN(vl_member_if_not); WIRRA_BUILTIN(vl_remove_if);
WIRRA_BUILTIN(vl_remove_if_not); WIRRA_BUILTIN(vl_remove); WIRRA_BUILTIN(vl_position); WIRRA_BUILTIN(vl_sort);
WIRRA_BUILTIN(vl_sort_i);

// Strings.
WIRRA_BUILTIN(ascii); WIRRA_BUILTIN(chr); WIRRA_BUILTIN(strcat); WIRRA_BUILTIN(strlen); WIRRA_BUILTIN(substr);
WIRRA_BUILTIN(strcase); WIRRA_BUILTIN(xstrcase); WIRRA_BUILTIN(itoa); WIRRA_BUILTIN(atoi); WIRRA_BUILTIN(wcmatch);

// Output, files, read, load.
WIRRA_BUILTIN(princ); WIRRA_BUILTIN(prin1); WIRRA_BUILTIN(print); WIRRA_BUILTIN(terpri); WIRRA_BUILTIN(prompt);
WIRRA_BUILTIN(write_line); WIRRA_BUILTIN(write_char); WIRRA_BUILTIN(open); WIRRA_BUILTIN(close);
WIRRA_BUILTIN(read_line); WIRRA_BUILTIN(read_char); WIRRA_BUILTIN(read); WIRRA_BUILTIN(load);
WIRRA_BUILTIN(findfile); WIRRA_BUILTIN(findtrustedfile);

// Drawing host.
WIRRA_BUILTIN(command); WIRRA_BUILTIN(command_s); WIRRA_BUILTIN(entlast); WIRRA_BUILTIN(ssget);
WIRRA_BUILTIN(namedobjdict); WIRRA_BUILTIN(layoutlist); WIRRA_BUILTIN(vports); WIRRA_BUILTIN(ssgetfirst);
WIRRA_BUILTIN(entmake); WIRRA_BUILTIN(entmakex); WIRRA_BUILTIN(entmod); WIRRA_BUILTIN(entget); WIRRA_BUILTIN(entdel);
WIRRA_BUILTIN(entnext); WIRRA_BUILTIN(entupd); WIRRA_BUILTIN(handent); WIRRA_BUILTIN(snvalid); WIRRA_BUILTIN(redraw);
WIRRA_BUILTIN(ssadd); WIRRA_BUILTIN(ssdel); WIRRA_BUILTIN(sslength); WIRRA_BUILTIN(ssname); WIRRA_BUILTIN(ssmemb);
WIRRA_BUILTIN(sssetfirst); WIRRA_BUILTIN(tblnext); WIRRA_BUILTIN(tblsearch); WIRRA_BUILTIN(tblobjname);
WIRRA_BUILTIN(dictsearch); WIRRA_BUILTIN(dictnext); WIRRA_BUILTIN(dictadd); WIRRA_BUILTIN(dictremove);
WIRRA_BUILTIN(layout); WIRRA_BUILTIN(getvar); WIRRA_BUILTIN(setvar); WIRRA_BUILTIN(getcfg); WIRRA_BUILTIN(setcfg);
WIRRA_BUILTIN(menucmd); WIRRA_BUILTIN(help); WIRRA_BUILTIN(osnap); WIRRA_BUILTIN(grdraw); WIRRA_BUILTIN(grtext);
WIRRA_BUILTIN(grread); WIRRA_BUILTIN(curve_start_param); WIRRA_BUILTIN(curve_end_param);
WIRRA_BUILTIN(curve_point_at_param); WIRRA_BUILTIN(curve_param_at_point); WIRRA_BUILTIN(curve_dist_at_param);
WIRRA_BUILTIN(curve_param_at_dist); WIRRA_BUILTIN(curve_length); WIRRA_BUILTIN(curve_is_closed);
WIRRA_BUILTIN(curve_is_periodic); WIRRA_BUILTIN(curve_closest_point_to); WIRRA_BUILTIN(curve_first_deriv);
WIRRA_BUILTIN(textbox); WIRRA_BUILTIN(acad_strlsort); WIRRA_BUILTIN(regapp); WIRRA_BUILTIN(xdsize);

// Interactive input.
WIRRA_BUILTIN(initget); WIRRA_BUILTIN(getkword); WIRRA_BUILTIN(getint); WIRRA_BUILTIN(getreal);
WIRRA_BUILTIN(getpoint); WIRRA_BUILTIN(getdist); WIRRA_BUILTIN(getangle); WIRRA_BUILTIN(getorient);
WIRRA_BUILTIN(getcorner); WIRRA_BUILTIN(getstring); WIRRA_BUILTIN(getfiled); WIRRA_BUILTIN(entsel);
WIRRA_BUILTIN(nentsel); WIRRA_BUILTIN(nentselp);

// Extended strings.
WIRRA_BUILTIN(vl_string_position); WIRRA_BUILTIN(vl_string_search); WIRRA_BUILTIN(vl_string_subst);
WIRRA_BUILTIN(vl_string_mismatch); WIRRA_BUILTIN(vl_string_trim); WIRRA_BUILTIN(vl_string_left_trim);
WIRRA_BUILTIN(vl_string_right_trim); WIRRA_BUILTIN(vl_string_to_list); WIRRA_BUILTIN(vl_list_to_string);
WIRRA_BUILTIN(vl_string_elt); WIRRA_BUILTIN(vl_string_translate); WIRRA_BUILTIN(vl_prin1_to_string);
WIRRA_BUILTIN(vl_princ_to_string); WIRRA_BUILTIN(acet_str_format); WIRRA_BUILTIN(acet_str_replace);
WIRRA_BUILTIN(acet_str_to_list); WIRRA_BUILTIN(acet_str_space_trim); WIRRA_BUILTIN(acet_str_equal);

// Number parsing and units.
WIRRA_BUILTIN(atof); WIRRA_BUILTIN(distof); WIRRA_BUILTIN(angtof); WIRRA_BUILTIN(cvunit);

// Number and angle formatting.
WIRRA_BUILTIN(rtos); WIRRA_BUILTIN(angtos);

// Geometry.
WIRRA_BUILTIN(polar); WIRRA_BUILTIN(angle); WIRRA_BUILTIN(distance); WIRRA_BUILTIN(inters); WIRRA_BUILTIN(trans);
WIRRA_BUILTIN(acet_calc_round); WIRRA_BUILTIN(acet_geom_vector_add); WIRRA_BUILTIN(acet_geom_vector_scale);
WIRRA_BUILTIN(acet_geom_delta_vector); WIRRA_BUILTIN(acet_geom_midpoint); WIRRA_BUILTIN(acet_geom_unit_vector);
WIRRA_BUILTIN(acet_geom_z_axis); WIRRA_BUILTIN(acet_geom_list_extents);

// File system, environment, processes.
WIRRA_BUILTIN(vl_file_copy); WIRRA_BUILTIN(vl_file_delete); WIRRA_BUILTIN(vl_file_rename); WIRRA_BUILTIN(vl_file_size);
WIRRA_BUILTIN(vl_file_systime); WIRRA_BUILTIN(vl_file_directory_p); WIRRA_BUILTIN(vl_directory_files);
WIRRA_BUILTIN(vl_mkdir); WIRRA_BUILTIN(vl_filename_base); WIRRA_BUILTIN(vl_filename_directory);
WIRRA_BUILTIN(vl_filename_extension); WIRRA_BUILTIN(acet_filename_ext_remove); WIRRA_BUILTIN(acet_filename_path_remove);
WIRRA_BUILTIN(vl_filename_mktemp); WIRRA_BUILTIN(getenv); WIRRA_BUILTIN(setenv); WIRRA_BUILTIN(startapp);

#undef WIRRA_BUILTIN

}  // namespace wirra::builtins
