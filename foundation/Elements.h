#pragma once
// Chemical elements by atomic number: symbol and atomic weight. Constant data.
#include <QString>

struct ElementDef {
    int Z;                // equals the row index
    QString symbol;       // case as written; row 0 is a single blank
    double atomicWeight;  // g/mol, 0 where unknown
};

constexpr int ElementTableSize = 111;
// Rows 0..110: " ", H .. Fm with weights, Md .. Mt with weight 0, and deuterium "D" as row 110.
extern const ElementDef elementTable[ElementTableSize];
