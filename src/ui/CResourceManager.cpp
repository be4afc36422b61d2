/*
 * A single process-wide instance, GetInstance's function-local static, that finds skin files,
 * holds the resource index and the language texts, and caches images and tinted layers. FindFile
 * keeps every lookup under its name plus folder, hits and misses alike, and SetResourcePath drops
 * those answers because all of them depend on the base folder. LoadResource fills the id-to-path
 * index that GetResourceFile reads. GetImage keys its cache on path, colour mask and, for SVG
 * only, scale. LoadLanguage replaces the texts only when it succeeds, and GetText falls back to
 * the query object and then to the id itself.
 */
#include "ui/CResourceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "platform/sys/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/UIUtils.h"

CResourceManager* CResourceManager::GetInstance() {
    static CResourceManager instance;
    return &instance;
}

CResourceManager::CResourceManager() {
    // Without an application object, the working directory serves as the base.
    QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    m_resourcePath = base + "/skin/";
}

void CResourceManager::SetResourcePath(const QString& path) {
    QString p = UIUtils::NormalizePath(path);
    // The trailing slash lets names be appended directly. An empty path stays empty, so names then
    // resolve against the working directory.
    if (!p.isEmpty() && !p.endsWith('/')) p += '/';
    m_resourcePath = p;
    m_found.clear();
}

QString CResourceManager::FindFile(const QString& name, const QString& extraFolder) const {
    // The newline separates the two parts, so the key of one name and folder cannot equal that of
    // another pair.
    const QString key = name + '\n' + extraFolder;
    if (auto it = m_found.constFind(key); it != m_found.constEnd()) return *it;
    // Misses are remembered too: a skin naming a file that is not there would otherwise look
    // for it again at every repaint.
    const QString path = LookForFile(name, extraFolder);
    // A full map is cleared all at once rather than trimmed; kMaxFound only bounds its growth.
    if (m_found.size() >= kMaxFound) m_found.clear();
    m_found.insert(key, path);
    return path;
}

const QImage* CResourceManager::GetLayer(const LayerKey& key) const {
    auto it = m_layers.constFind(key);
    return it == m_layers.constEnd() ? nullptr : &*it;
}

const QImage* CResourceManager::KeepLayer(const LayerKey& key, QImage image) {
    // A page has a few kinds of lit buttons at a few sizes; the bound only guards against
    // a caller that keys on something ever-changing.
    static constexpr qsizetype kMaxLayers = 1024;
    // Reaching the bound clears every kept layer, and each one is drawn again on its next use.
    if (m_layers.size() >= kMaxLayers) m_layers.clear();
    return &*m_layers.insert(key, std::move(image));
}

QString CResourceManager::LookForFile(const QString& name, const QString& extraFolder) const {
    const QString n = UIUtils::NormalizePath(name);
    if (n.isEmpty()) return QString();
    // An absolute name skips both folders.
    if (QDir::isAbsolutePath(n)) return QFileInfo::exists(n) ? n : QString();
    if (!extraFolder.isEmpty()) {
        QString folder = UIUtils::NormalizePath(extraFolder);
        if (!folder.endsWith('/')) folder += '/';
        // A relative extra folder sits under the resource path. For example, folder dark and name
        // btn.png try <resource>/dark/btn.png before <resource>/btn.png.
        const QString p = QDir::isAbsolutePath(folder) ? folder + n : m_resourcePath + folder + n;
        if (QFileInfo::exists(p)) return p;
    }
    const QString p = m_resourcePath + n;
    return QFileInfo::exists(p) ? p : QString();
}

bool CResourceManager::LoadResource(const QString& xmlFile) {
    const QString path = FindFile(xmlFile);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        TraceF("ui: resource index %s not found", qPrintable(xmlFile));
        return false;
    }
    // <Res><XML><Res id="XML_MAIN" path="main.xml"/></XML><IMAGE>...</IMAGE></Res>
    QXmlStreamReader xml(&f);
    QString section;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // Depth 1 is the root and depth 2 a section. The section's name, in upper case, is the
            // type for entries that have no type attribute.
            if (depth == 2) section = xml.name().toString().toUpper();
            const auto attrs = xml.attributes();
            if (attrs.hasAttribute("id") && attrs.hasAttribute("path")) {
                const QString type =
                    attrs.hasAttribute("type") ? attrs.value("type").toString().toUpper() : section;
                // An entry at any depth that has both id and path is recorded, and a later
                // duplicate id within the same type overwrites the earlier one.
                m_resources[type][attrs.value("id").toString()] =
                    UIUtils::NormalizePath(attrs.value("path").toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError()) {
        TraceF("ui: resource index %s: %s (line %lld)", qPrintable(xmlFile),
               qPrintable(xml.errorString()), static_cast<long long>(xml.lineNumber()));
    }
    // Entries read before an error stay in the index even though the result is false.
    return !xml.hasError();
}

QString CResourceManager::GetResourceFile(const QString& id, const QString& type) const {
    // A typed lookup in an unknown type gives an empty string, with no search of the other types.
    if (!type.isEmpty()) {
        auto it = m_resources.find(type.toUpper());
        if (it != m_resources.end()) return it->value(id);
        return QString();
    }
    // An untyped lookup takes the first type in QMap's sorted order that has the id, so IMAGE is
    // found before XML.
    for (auto it = m_resources.begin(); it != m_resources.end(); ++it) {
        auto f = it->find(id);
        if (f != it->end()) return *f;
    }
    return QString();
}

const TImageInfo* CResourceManager::GetImage(const QString& path, DWORD mask, double scale) {
    const bool svg = path.endsWith(".svg", Qt::CaseInsensitive);
    // Only SVG keys carry the scale, to 3 decimals, since bitmaps load the same at every scale.
    const QString key = path + '|' + QString::number(mask, 16) + '|' +
                        (svg ? QString::number(scale, 'f', 3) : QString());
    auto it = m_images.find(key);
    if (it != m_images.end()) return it->get();
    auto info = std::make_shared<TImageInfo>();
    if (svg) {
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            const QSize logical = renderer.defaultSize();
            // For example, a 16×16 SVG at scale 1.5 becomes 24×24 pixels with pixelScale 1.5,
            // while its logical size stays 16×16.
            const QSize pixels(qMax(1, qRound(logical.width() * scale)),
                               qMax(1, qRound(logical.height() * scale)));
            info->image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            info->image.fill(Qt::transparent);
            QPainter p(&info->image);
            renderer.render(&p);
            info->pixelScale = scale;
            info->logicalWidth = logical.width();
            info->logicalHeight = logical.height();
        }
    } else {
        QImage img(path);
        if (!img.isNull()) {
            // Converting to ARGB32 lets each scanline be read as QRgb.
            img = img.convertToFormat(QImage::Format_ARGB32);
            // Pixels whose RGB matches the mask's, alpha ignored, become fully transparent, and a
            // mask of 0 turns this off.
            if (mask != 0) {
                const QRgb m = mask & 0x00FFFFFF;
                for (int y = 0; y < img.height(); ++y) {
                    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                    for (int x = 0; x < img.width(); ++x)
                        if ((line[x] & 0x00FFFFFF) == m) line[x] = 0;
                }
            }
            info->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            info->logicalWidth = img.width();
            info->logicalHeight = img.height();
        }
    }
    // Failures are not stored in m_images, so each call tries the load again; only the trace is
    // limited to once per path.
    if (info->image.isNull()) {
        if (!m_missingReported.contains(path)) {
            m_missingReported.insert(path, true);
            TraceF("ui: image %s cannot be loaded", qPrintable(path));
        }
        return nullptr;
    }
    m_images.insert(key, info);
    return info.get();
}

bool CResourceManager::LoadLanguage(const QString& xmlFile) {
    const QString path = FindFile(xmlFile);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        TraceF("ui: language file %s not found, texts kept", qPrintable(xmlFile));
        return false;
    }
    // <Language><Text id="key" value="text"/>...</Language>; the value may also be the content.
    QHash<QString, QString> texts;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attrs = xml.attributes();
        if (!attrs.hasAttribute("id")) continue;
        const QString id = attrs.value("id").toString();
        if (attrs.hasAttribute("value")) {
            texts.insert(id, attrs.value("value").toString());
        } else {
            // Without a value attribute, the element's text, including that of any child elements,
            // becomes the value.
            texts.insert(id, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    // An error after some texts were read still counts as success, and the texts read so far are
    // kept.
    if (xml.hasError() && texts.isEmpty()) {
        TraceF("ui: language file %s unreadable, texts kept", qPrintable(xmlFile));
        return false;
    }
    // The new set replaces the old one whole, so ids missing from this file fall back to the query
    // or to the id.
    m_texts = std::move(texts);
    return true;
}

QString CResourceManager::GetText(const QString& id, const QString& type) const {
    auto it = m_texts.find(id);
    if (it != m_texts.end()) return *it;
    if (m_query) {
        const QString t = m_query->QueryControlText(id, type);
        if (!t.isEmpty()) return t;
    }
    // When nothing else knows the id, the id itself is shown.
    return id;
}

void CResourceManager::ReloadText() {
    // Controls resolve their text ids when they paint and lay out, so a relayout and repaint of
    // every window is all a reload takes.
    for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) pm->ReloadText();
}
