#include "Globals.h"

// Same defaults and order as the start-up step that resets them.
QString BatchRoot = QStringLiteral("C:/Data");
QString DataRoot = QStringLiteral("C:/Data");
bool showAnalyzer2Button = false;

int defaultColorFormat = 24;
