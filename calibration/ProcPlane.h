#pragma once
// One plane of the image processor (edge or binary image): width x height doubles,
// row-major, with the extremes of its samples.
#include <cfloat>
#include <vector>

struct ProcPlane {
    std::vector<double> data;
    int width = 0;
    int height = 0;
    double min = DBL_MAX;    // stays so while the plane has no samples
    double max = -DBL_MAX;
};
