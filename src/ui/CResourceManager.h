#pragma once
// Process-wide resources of the skins: where they live, the resource index (res.xml mapping ids
// such as "XML_MAIN" to files), the loaded images, and the interface language.
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

#include "ui/UIDefs.h"

// A loaded image. SVG sources are rendered at the scale they are drawn at, so `pixelScale`
// says how many pixels one unit of the image's own size takes.
struct TImageInfo {
    QImage image;
    double pixelScale = 1.0;
    int logicalWidth = 0;
    int logicalHeight = 0;
};

class CResourceManager {
public:
    static CResourceManager* GetInstance();

    // Folder every relative skin path starts from (ends with "/").
    void SetResourcePath(const QString& path);
    QString GetResourcePath() const { return m_resourcePath; }

    // Reads the resource index; ids map to files relative to the resource path.
    bool LoadResource(const QString& xmlFile);
    // The file of an id ("XML_MAIN"); empty when unknown. `type` narrows to one section.
    QString GetResourceFile(const QString& id, const QString& type = QString()) const;
    void ResetResourceMap() { m_resources.clear(); }

    // Finds a skin file: absolute paths as they are, then `extraFolder` below the resource
    // path, then the resource path. Empty when nothing exists. The answers are remembered
    // (painting asks for the same files many times a second) until the resource path changes
    // or the images are freed.
    QString FindFile(const QString& name, const QString& extraFolder = QString()) const;

    // Image cache. `scale` matters only for SVG sources. Null when the file cannot be read.
    const TImageInfo* GetImage(const QString& path, DWORD mask, double scale);
    void FreeImages() {
        m_images.clear();
        m_found.clear();
        m_layers.clear();
    }
    // Images drawn once and reused as they are (the shape of a light image to be tinted),
    // by everything the drawing depended on. Freed with the images; the number kept is
    // bounded.
    struct LayerKey {
        QString image;  // the image string
        QSize size;     // of the control it was drawn for
        double scale = 1.0;
        QString folder;  // skin folder of the window
        bool operator==(const LayerKey&) const = default;
    };
    const QImage* GetLayer(const LayerKey& key) const;
    const QImage* KeepLayer(const LayerKey& key, QImage image);

    // Language: texts by id from the language file; a missing file keeps the current texts.
    bool LoadLanguage(const QString& xmlFile);
    void SetLanguage(const QString& name) { m_language = name; }
    QString GetLanguage() const { return m_language; }
    QString GetText(const QString& id, const QString& type = QString()) const;
    void SetTextQueryInterface(IQueryControlText* query) { m_query = query; }
    // Makes every window show its texts in the current language again.
    void ReloadText();
    void ResetTextMap() { m_texts.clear(); }

private:
    CResourceManager();
    QString LookForFile(const QString& name, const QString& extraFolder) const;
    QString m_resourcePath;
    QHash<QString, QHash<QString, QString>> m_resources;  // type -> id -> file
    QHash<QString, std::shared_ptr<TImageInfo>> m_images;
    static constexpr qsizetype kMaxFound = 4096;
    mutable QHash<QString, QString> m_found;  // name + '\n' + folder -> path, empty if none
    QHash<LayerKey, QImage> m_layers;
    QHash<QString, bool> m_missingReported;
    QHash<QString, QString> m_texts;
    QString m_language;
    IQueryControlText* m_query = nullptr;
};

inline size_t qHash(const CResourceManager::LayerKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.image, key.size.width(), key.size.height(), key.scale, key.folder);
}
