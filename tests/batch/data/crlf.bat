## Lumora Batch File
load_I1_files "D:/My Data/f.tif"

:echo データ
