#pragma once
// Control names as the dispatch compares them: whole names without regard to case (a few
// exactly), indexed names split at their last underscore into a prefix and a decimal index.
#include <QString>

inline bool NameIs(const QString& name, const char* whole) {
    return name.compare(QLatin1String(whole), Qt::CaseInsensitive) == 0;
}

struct SplitName {
    QString prefix;  // up to and including the last "_"; empty when there is none
    int index = 0;   // the rest as a decimal number; 0 when it is not one
};

SplitName SplitControlName(const QString& name);
