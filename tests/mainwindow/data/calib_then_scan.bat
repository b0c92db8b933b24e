## Lumora Batch File
# Calibrate a standard stack, keep its energy-shift map, then analyse a sample stack
# with the map reloaded.
Use_I0 0
eng_by_calc_i1 1
eng_calc_even_in_eng_i1 1
eng_calc_disp_unit_i1 0
eng_calc_base_i1 8949
eng_calc_delta_i1 0.5
cut_f_i1 0
cut_l_i1 0
set_view_w 0
set_view_h 0
set_analyze_w 2
set_analyze_h 2
load_I1_files_of_pattern NEW $DataRoot$/std *.tif
calib_load_std $DataRoot$/A.dat
calib_type 0
calib_exec
calib_save_map $DataRoot$/out/cal.emp
calib_clear_map
load_I1_files_of_pattern NEW $DataRoot$/sample *.tif
calib_load_map $DataRoot$/out/cal.emp
analyzer_main_mode 0
analyzer_sub_mode 0 0 0 0 0 0
analyzer_select_sub_mode_dEdge 1
analyzer_dEdge_select_mode_midp
analyzer_select_sub_mode_LCF 1
analyzer_set_LCF_std 0 1 0 $DataRoot$/A.dat 0
analyzer_set_LCF_std 1 1 0 $DataRoot$/B.dat 0
analyzer_set_LCF_range 8960 9010
analyzer_2da_auto_save 1
analyzer_2da_save_base_folder $DataRoot$/out
analyzer_2da_save_base_name e2e
analyzer_exec_LCF run1
quit
