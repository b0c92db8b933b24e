#pragma once

// Incremental least-squares fit of z = c0·x² + c1·y² + c2·xy + c3·x + c4·y + c5.
// Keeps only running sums, so points can be added after a fit and the fit repeated.
// A plain record of 27 doubles: coefficients, power sums (count last), value sums.
struct QuadSurfaceFit
{
    double c[6];
    // Σx⁴, Σx³y, Σx²y², Σxy³, Σy⁴, Σx³, Σx²y, Σxy², Σy³, Σx², Σxy, Σy², Σx, Σy, n
    double sx4, sx3y, sx2y2, sxy3, sy4;
    double sx3, sx2y, sxy2, sy3;
    double sx2, sxy, sy2;
    double sx, sy;
    double n;
    // Σz·x², Σz·y², Σz·xy, Σz·x, Σz·y, Σz
    double szx2, szy2, szxy, szx, szy, sz;

    QuadSurfaceFit() { clear(); }

    void clear();
    void add(double x, double y, double z);
    // Same as solve(); the name the result map calls after rendering.
    bool fit();
    // False leaves the coefficients as they were (singular system).
    bool solve();
    // The same system through the three LU steps.
    bool solveLU();

private:
    void buildSystem(double** a, double* b) const;
};
