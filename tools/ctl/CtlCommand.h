#pragma once
// tarvixctl's command line, read into what it will send. Wrong arguments give a command of
// kind Invalid with the reason.
#include <QString>
#include <QStringList>
#include <cstdint>

struct CtlCommand {
    enum class Kind { Invalid, Help, Post, Broadcast, Query, Watch };
    Kind kind = Kind::Invalid;
    QString name;  // the registered message name (Post, Broadcast)
    int64_t wParam = 0;
    int64_t lParam = 0;
    QString error;  // Invalid: what was wrong
};

// `args` without the program name.
CtlCommand ParseCtlCommand(const QStringList& args);
// The usage text.
QString CtlUsage();
// A message name as typed: the short names "EBF15" to "EBF18" and "EBE19" stand for the full
// registered names; anything else is taken as written.
QString CtlMessageName(const QString& typed);
