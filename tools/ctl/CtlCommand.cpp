/*
 * Turns tarvixctl's arguments into a CtlCommand. The first argument picks the command, and the
 * argument count is checked for it. W and L strings are parsed into the 64-bit message parameters.
 * Any failure gives an Invalid command carrying the reason. Message names may be typed as short
 * aliases, which CtlMessageName maps to the registered names, and CtlUsage holds the text printed
 * for help and after errors.
 */
#include "ctl/CtlCommand.h"

#include "platform/ipc/RegisteredMessages.h"

namespace {

bool ParseInteger(const QString& text, int64_t* out) {
    bool ok = false;
    const QString t = text.trimmed();
    qlonglong v = 0;
    // Hex needs a 0x or -0x prefix, in either case; anything else is read as decimal, so "010" is
    // ten.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive)) {
        const bool negative = t.startsWith(QLatin1Char('-'));
        // "-0x10" parses 10 as hex, giving 16 with negative set, so -16; "0x" alone leaves an
        // empty string, which fails.
        const qulonglong u = t.mid(negative ? 3 : 2).toULongLong(&ok, 16);
        // Rejecting magnitudes above INT64_MAX keeps the cast and negation in range, so
        // "-0x8000000000000000" is refused.
        if (ok && u > static_cast<qulonglong>(INT64_MAX)) ok = false;
        v = negative ? -static_cast<qlonglong>(u) : static_cast<qlonglong>(u);
    } else {
        v = t.toLongLong(&ok, 10);
    }
    // On failure *out is left as it was.
    if (ok) *out = v;
    return ok;
}

CtlCommand Invalid(const QString& why) {
    CtlCommand c;
    c.error = why;
    return c;
}

CtlCommand Message(CtlCommand::Kind kind, const QString& name, const QString& w,
                   const QString& l) {
    CtlCommand c;
    // W is checked before L, so only the first bad number is reported.
    if (!ParseInteger(w, &c.wParam)) return Invalid(QStringLiteral("not a number: ") + w);
    if (!ParseInteger(l, &c.lParam)) return Invalid(QStringLiteral("not a number: ") + l);
    c.kind = kind;
    c.name = name;
    return c;
}

}  // namespace

QString CtlMessageName(const QString& typed) {
    static const struct {
        const char* alias;
        const char* name;
    } kAliases[] = {{"EBF15", kUpdateProgressMessageName},
                    {"EBF16", kLightingAnnounceMessageName},
                    {"EBF17", kLightingRequestMessageName},
                    {"EBF18", kToolQueryMessageName},
                    {"EBE19", kRecorderMessageName}};
    // Matching is exact and case-sensitive: "ebf15" passes through unchanged.
    for (const auto& a : kAliases)
        if (typed == QLatin1String(a.alias)) return QString::fromUtf8(a.name);
    return typed;
}

CtlCommand ParseCtlCommand(const QStringList& args) {
    if (args.isEmpty()) return Invalid(QStringLiteral("no command"));
    const QString cmd = args[0];
    // Counts the arguments after the command word: "post N 1 2" gives 3.
    const int n = static_cast<int>(args.size()) - 1;
    // Help is recognised before any count check, so extra words after it are ignored.
    if (cmd == QLatin1String("help") || cmd == QLatin1String("--help") || cmd == QLatin1String("-h")) {
        CtlCommand c;
        c.kind = CtlCommand::Kind::Help;
        return c;
    }
    static const struct {
        const char* command;
        const char* name;
    } kGames[] = {{"game-start", kGameStartMessageName},
                  {"game-end", kGameEndMessageName},
                  {"game-kill", kGameKillMessageName},
                  {"game-death", kGameDeathMessageName}};
    for (const auto& g : kGames) {
        if (cmd != QLatin1String(g.command)) continue;
        // KIND becomes wParam and EFFECT becomes lParam, each parsed like any other number.
        if (n != 2) return Invalid(cmd + QStringLiteral(" needs KIND and EFFECT"));
        return Message(CtlCommand::Kind::Post, QString::fromUtf8(g.name), args[1], args[2]);
    }
    if (cmd == QLatin1String("lighting")) {
        if (n != 1 || (args[1] != QLatin1String("off") && args[1] != QLatin1String("on")))
            return Invalid(QStringLiteral("lighting needs off or on"));
        // lighting sends the request message with wParam 1, and lParam 1 for on or 0 for off.
        return Message(CtlCommand::Kind::Post, QString::fromUtf8(kLightingRequestMessageName),
                       QStringLiteral("1"),
                       args[1] == QLatin1String("on") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (cmd == QLatin1String("post") || cmd == QLatin1String("broadcast")) {
        // An empty NAME is refused here; any other name, aliased or not, goes through
        // CtlMessageName.
        if (n != 3 || args[1].isEmpty()) return Invalid(cmd + QStringLiteral(" needs NAME W L"));
        return Message(cmd == QLatin1String("post") ? CtlCommand::Kind::Post
                                                    : CtlCommand::Kind::Broadcast,
                       CtlMessageName(args[1]), args[2], args[3]);
    }
    if (cmd == QLatin1String("query") || cmd == QLatin1String("watch")) {
        // query and watch must stand alone; "query x" is refused with this message.
        if (n != 0) return Invalid(cmd + QStringLiteral(" takes no arguments"));
        CtlCommand c;
        c.kind = cmd == QLatin1String("query") ? CtlCommand::Kind::Query : CtlCommand::Kind::Watch;
        return c;
    }
    // Anything not matched above, including an empty first argument, ends here.
    return Invalid(QStringLiteral("unknown command: ") + cmd);
}

QString CtlUsage() {
    return QStringLiteral(
        "usage: tarvixctl COMMAND\n"
        "  game-start|game-end|game-kill|game-death KIND EFFECT\n"
        "                        a game event to the running program\n"
        "  lighting off|on       hand the device lighting to another program, or take it back\n"
        "  query                 the program's device record (as the window \"WorkTool\")\n"
        "  post NAME W L         a registered message to the program's main window\n"
        "  broadcast NAME W L    a registered message to every window\n"
        "  watch                 print every broadcast until interrupted\n"
        "NAME may be EBF15..EBF18 or EBE19 for the program's own message names; numbers are\n"
        "decimal or 0x hex. Exit status 0 when done, 1 when the program is not running, an\n"
        "argument is wrong or the query got no answer within 3 s.\n");
}
