#pragma once
// Process-wide start-up values. initGlobals() sets them first, then the configuration and
// the options override them; afterwards they are only read.
#include <QString>

extern QString BatchRoot;          // "C:/Data" until configured
extern QString DataRoot;           // "C:/Data" until configured
extern bool showAnalyzer2Button;   // false until configured

// QImage format number (24 = Grayscale8) that a new colour bar takes.
extern int defaultColorFormat;
