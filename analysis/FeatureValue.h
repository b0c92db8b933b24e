#pragma once
// The three feature values of one spectrum: white-line height over the pre-edge line,
// its energy, and the energy where the curve rises again. 0 when not found.
#include <QMetaType>

struct FeatureValue {
    double x = 0;
    double y = 0;
    double z = 0;
};

Q_DECLARE_METATYPE(FeatureValue)
