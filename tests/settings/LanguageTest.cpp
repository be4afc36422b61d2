// The language list, the saved choice in the settings file, and the language files: every
// text id a skin or the settings window uses has a text in every language.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/sys/ConfigFile.h"
#include "settings/LanguageList.h"
#include "support/TempDir.h"

namespace {

// Reads the whole file in text mode; a missing file leaves the stream failed and gives an empty
// string.
std::string ReadText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Creates or truncates the file; if the folder does not exist, the write fails without any report.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// TARVIX_SOURCE_DIR is a string literal joined at compile time, so both paths point into the
// source tree's data, not at an installed copy.
const std::string kDefaultData = TARVIX_SOURCE_DIR "/data/DefaultData/";
const QString kSkin = QStringLiteral(TARVIX_SOURCE_DIR "/data/skin/");

// English comes first and Chinese second, with IDs 1033 and 2052, so in the cases below index 1
// means Chinese and LANGUAGE=2052 must give 1.
std::vector<LanguageEntry> TwoLanguages() {
    return {{"en", "lan_en.xml", "English", 1033, {}}, {"zh_CN", "lan_cn.xml", "简体中文", 2052, {}}};
}

}  // namespace

// Each ID must appear once, because set::insert returns false in second on a repeat, and each
// entry's language file must exist under the skin folder.
TEST(LanguageList, ShippedListHasEnglishAndChineseWithUniqueIds) {
    const auto list = ReadLanguageList(kDefaultData + kLanguageListFile);
    ASSERT_GE(list.size(), 2u);
    std::set<int> ids;
    std::set<std::string> texts;
    for (const auto& l : list) {
        EXPECT_TRUE(ids.insert(l.id).second) << "repeated ID " << l.id;
        texts.insert(l.text);
        EXPECT_TRUE(QFile::exists(kSkin + QString::fromStdString(l.file))) << l.file;
    }
    EXPECT_TRUE(texts.count("English"));
    EXPECT_TRUE(texts.count("简体中文"));
}

// Of the five items, the entry without an ID, the later entry repeating ID 7 and the bare string
// are expected to be dropped, leaving the first and last in their order.
TEST(LanguageList, BrokenEntriesAndRepeatedIdsAreDropped) {
    TempDir dir;
    WriteText(dir / "Language.config", R"({"Language": [
        {"Language_name": "en", "Language_file": "lan_en.xml", "Language_text": "English", "Language_ID": 7},
        {"Language_name": "xx", "Language_file": "x.xml", "Language_text": "No ID"},
        {"Language_name": "yy", "Language_file": "y.xml", "Language_text": "Same ID", "Language_ID": 7},
        "not an object",
        {"Language_name": "zh_CN", "Language_file": "lan_cn.xml", "Language_text": "中文", "Language_ID": 9,
         "Language_font": "Some Face"}]})");
    const auto list = ReadLanguageList(dir / "Language.config");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 7);
    EXPECT_EQ(list[1].text, "中文");
    EXPECT_EQ(list[1].fonts, std::vector<std::string>{"Some Face"});
    // An unparsable file and a missing file are both expected to give an empty list rather than an
    // error.
    WriteText(dir / "bad.config", "{ not json");
    EXPECT_TRUE(ReadLanguageList(dir / "bad.config").empty());
    EXPECT_TRUE(ReadLanguageList(dir / "missing.config").empty());
}

TEST(SavedLanguage, IndexFromTheSettingsFile) {
    TempDir dir;
    const std::string conf = dir / "tarvix/tarvix.conf";
    const auto list = TwoLanguages();
    // unsavedIndex is the index used when nothing valid is saved; when it lies outside the list,
    // as 5 does with two entries, index 0 is expected instead.
    struct Case {
        const char* file;  // nullptr: no file
        int unsavedIndex;
        int expected;
    } cases[] = {
        {nullptr, 0, 0},                                  // first start
        {nullptr, 1, 1},                                  // first start on a Chinese desktop
        {nullptr, 5, 0},                                  // a pick outside the list
        {"[General]\nUpdateServer=http://x\n", 1, 1},     // a file without the value
        {"[General]\nLANGUAGE=2052\n", 0, 1},             // a saved language
        {"LANGUAGE=2052\n", 0, 1},                        // no section header: general
        {"[General]\nLANGUAGE=4242\n", 1, 0},             // an ID the list does not hold
        {"[General]\nLANGUAGE=abc\n", 1, 0},              // not a number
        {"[Other]\nLANGUAGE=2052\n", 0, 0},               // another section's key
    };
    for (const Case& c : cases) {
        // Each case starts from a removed folder, so a file left by an earlier case cannot change
        // the next result.
        std::filesystem::remove_all(dir / "tarvix");
        if (c.file) {
            std::filesystem::create_directories(dir / "tarvix");
            WriteText(conf, c.file);
        }
        EXPECT_EQ(SavedLanguageIndex(conf, list, c.unsavedIndex), c.expected)
            << (c.file ? c.file : "(no file)") << " unsaved " << c.unsavedIndex;
    }
}

TEST(SavedLanguage, SavingCreatesTheFileAndKeepsOtherLines) {
    TempDir dir;
    const std::string conf = dir / "config/tarvix/tarvix.conf";
    // The folders above the settings file do not exist yet, so success means SaveLanguageId
    // created them.
    ASSERT_TRUE(SaveLanguageId(conf, 2052));
    EXPECT_EQ(ReadText(conf), "[General]\nLANGUAGE=2052\n");
    EXPECT_EQ(SavedLanguageIndex(conf, TwoLanguages(), 0), 1);

    WriteText(conf,
              "; written by hand\n[General]\nUpdateServer=https://updates.example:8443\n\n"
              "[Other]\nLANGUAGE=1\n");
    // LANGUAGE=1 under [Other] must stay untouched; the new line is expected at the end of
    // [General], before the blank line that separates the sections, and the comment line is kept.
    ASSERT_TRUE(SaveLanguageId(conf, 1033));
    EXPECT_EQ(ReadText(conf),
              "; written by hand\n[General]\nUpdateServer=https://updates.example:8443\n"
              "LANGUAGE=1033\n\n[Other]\nLANGUAGE=1\n");
    // Saving again must replace the value rather than add a second line, so ReadConfigValue then
    // reads 2052 and not the earlier 1033.
    ASSERT_TRUE(SaveLanguageId(conf, 2052));
    EXPECT_EQ(ReadConfigValue(conf, "LANGUAGE").value_or(""), "2052");
    EXPECT_EQ(ReadConfigValue(conf, "UpdateServer").value_or(""), "https://updates.example:8443");
}

TEST(SavedLanguage, AnUnreadableFileIsNotOverwritten) {
    TempDir dir;
    const std::string conf = dir / "tarvix.conf";
    std::filesystem::create_directory(conf);  // a folder where the file should be
    // A folder at the file's path cannot be read as a file, so saving must fail and the folder
    // must still be there.
    EXPECT_FALSE(SaveLanguageId(conf, 2052));
    EXPECT_TRUE(std::filesystem::is_directory(conf));
    // A value holding a newline is expected to be refused, since written out it would start a line
    // of its own.
    EXPECT_FALSE(WriteConfigValue(dir / "x.conf", "KEY", "two\nlines"));
}

// Matching is expected to go by language only: zh_TW.UTF-8 finds the zh_CN entry and en_GB finds
// en, while an unknown or empty locale gives -1.
TEST(SavedLanguage, DesktopLocaleFindsItsLanguage) {
    const auto list = TwoLanguages();
    EXPECT_EQ(LanguageIndexForLocale(list, "zh_CN"), 1);
    EXPECT_EQ(LanguageIndexForLocale(list, "zh_TW.UTF-8"), 1);
    EXPECT_EQ(LanguageIndexForLocale(list, "en_GB"), 0);
    EXPECT_EQ(LanguageIndexForLocale(list, "de_DE"), -1);
    EXPECT_EQ(LanguageIndexForLocale(list, ""), -1);
}

// ---- the language files

namespace {

// Maps the id attribute to the value attribute of every element that has both, at any depth; a
// later repeat of an id replaces the earlier text, and a file that cannot be opened gives an empty
// map.
QHash<QString, QString> ReadLanguageFile(const QString& path) {
    QHash<QString, QString> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return texts;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (a.hasAttribute("id") && a.hasAttribute("value"))
            texts.insert(a.value("id").toString(), a.value("value").toString());
    }
    return texts;
}

// Every id a skin gives as a language id: text, tooltip and prompt text of controls marked
// resourcetext, in every skin file. Maps id → first file that uses it.
QHash<QString, QString> SkinTextIds() {
    QHash<QString, QString> ids;
    // Walks every .xml file below the skin folder recursively; paths containing /lan_ are the
    // language files themselves and are skipped.
    QDirIterator it(kSkin, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/lan_"))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader xml(&f);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = xml.attributes();
            // Only elements whose resourcetext attribute reads true, in any letter case, give ids;
            // the others carry their text literally.
            if (a.value("resourcetext").toString().toLower() != QLatin1String("true")) continue;
            for (const char* attr : {"text", "tooltip", "prompttext"}) {
                const QString id = a.value(QLatin1String(attr)).toString();
                // The first file seen keeps the id, stored relative to the skin folder, so a
                // failure message names one place where the missing id is used.
                if (!id.isEmpty() && !ids.contains(id)) ids.insert(id, path.mid(kSkin.size()));
            }
        }
        // A skin file that does not parse fails the test instead of quietly giving fewer ids.
        EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    }
    return ids;
}

// Ids the settings window and the update list set from code.
const char* const kRowStateIds[] = {"LessUpdateText",  "NeedUpdateText",  "DownloadWaitText",
                                    "DownloadIngText", "DownloadOkText",  "UpdateIngText",
                                    "UpdateOkText",    "UpdateFailText"};
// Row and page state ids are kept in two arrays because their texts are checked for repeats only
// within each group.
const char* const kPageStateIds[] = {"GetUpdateInfoText", "HaveUpdateInfoText", "NoUpdateInfoText",
                                     "ISUpdateINGText", "UpdateIsLastText"};

}  // namespace

TEST(LanguageFiles, EveryIdTheSkinsAndTheSettingsWindowUseHasATextInEveryLanguage) {
    const QHash<QString, QString> used = SkinTextIds();
    // More than 100 ids shows the skin folder was found; with a wrong path the check below would
    // pass with nothing to compare.
    ASSERT_GT(used.size(), 100) << "the skins were found";
    QStringList codeIds;
    for (const char* id : kRowStateIds) codeIds << QString::fromLatin1(id);
    for (const char* id : kPageStateIds) codeIds << QString::fromLatin1(id);
    codeIds << QStringLiteral("update_row_checking_text");
    // For each listed language, every skin id and every id set from code must have a text that is
    // not blank; a text of only spaces counts as missing.
    for (const auto& l : ReadLanguageList(kDefaultData + kLanguageListFile)) {
        const QString file = QString::fromStdString(l.file);
        const QHash<QString, QString> texts = ReadLanguageFile(kSkin + file);
        // An empty map means the language file was missing or held no id and value pairs.
        ASSERT_FALSE(texts.isEmpty()) << l.file;
        QStringList missing;
        for (auto it = used.cbegin(); it != used.cend(); ++it)
            if (texts.value(it.key()).trimmed().isEmpty())
                missing << it.key() + QStringLiteral(" (") + it.value() + QStringLiteral(")");
        for (const QString& id : codeIds)
            if (texts.value(id).trimmed().isEmpty()) missing << id;
        // Sorting keeps the failure message the same from run to run, since QHash gives no fixed
        // order.
        missing.sort();
        EXPECT_TRUE(missing.isEmpty())
            << file.toStdString() << " lacks " << missing.join(", ").toStdString();

        // A row's state and the page's state must each read differently from the others.
        const std::vector<std::vector<const char*>> groups = {
            {std::begin(kRowStateIds), std::end(kRowStateIds)},
            {std::begin(kPageStateIds), std::end(kPageStateIds)}};
        // seen maps a text to the first id that used it, so two ids of one group with the same
        // text fail; an id with no text reads as empty, so two missing ones also collide.
        for (const auto& group : groups) {
            QHash<QString, QString> seen;
            for (const char* id : group) {
                const QString text = texts.value(QString::fromLatin1(id));
                // States 1 and 2 share "NeedUpdateText"; the list holds each id once.
                EXPECT_FALSE(seen.contains(text))
                    << file.toStdString() << ": " << id << " reads as " << seen.value(text).toStdString();
                seen.insert(text, QString::fromLatin1(id));
            }
        }
    }
}

TEST(LanguageFiles, EveryLanguageFileHasTheSameIds) {
    const auto list = ReadLanguageList(kDefaultData + kLanguageListFile);
    ASSERT_GE(list.size(), 2u);
    // The first listed language is the reference: every other file must hold exactly its set of
    // ids, whatever the texts are.
    const QHash<QString, QString> first = ReadLanguageFile(kSkin + QString::fromStdString(list[0].file));
    const QSet<QString> firstIds(first.keyBegin(), first.keyEnd());
    for (size_t i = 1; i < list.size(); ++i) {
        const QHash<QString, QString> other =
            ReadLanguageFile(kSkin + QString::fromStdString(list[i].file));
        const QSet<QString> otherIds(other.keyBegin(), other.keyEnd());
        // Differences in both directions are reported separately: ids only in the reference and
        // ids only in the other file.
        QStringList onlyFirst = (firstIds - otherIds).values(), onlyOther = (otherIds - firstIds).values();
        onlyFirst.sort();
        onlyOther.sort();
        EXPECT_TRUE(onlyFirst.isEmpty()) << "only in " << list[0].file << ": "
                                         << onlyFirst.join(", ").toStdString();
        EXPECT_TRUE(onlyOther.isEmpty()) << "only in " << list[i].file << ": "
                                         << onlyOther.join(", ").toStdString();
    }
}
