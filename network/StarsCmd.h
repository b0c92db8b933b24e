#pragma once
// One command the STARS client answers itself: its id, its word and a one-line help.
#include <QString>

struct StarsCmd
{
    int id = 0;
    QString cmd;
    QString help;
};
