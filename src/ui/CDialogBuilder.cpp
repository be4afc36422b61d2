/*
 * Turns skin XML into a control tree in two passes: ReadXml loads the whole document into an
 * XmlNode tree, then Create walks it. Create takes either skin text or a name resolved through the
 * resource manager and the window's skin folder. A Window root applies window attributes and then
 * builds its children; any other root is built as a control when a creator knows its tag, and
 * otherwise treated as a list. Parse handles fonts, defaults and includes and hands every other
 * tag to BuildControl, which creates, configures, recurses and attaches. Includes run in a fresh
 * builder one level deeper with the same callback, manager and type.
 */
#include "ui/CDialogBuilder.h"

#include <QFile>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

#include "platform/sys/Trace.h"
#include "ui/CContainerUI.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/UIUtils.h"

// A parsed element with its attributes in document order and owned children. Lookups ignore case
// and take the first match; a missing attribute gives an empty string from Attr, so only Has tells
// missing from empty.
struct XmlNode {
    QString tag;
    QList<QPair<QString, QString>> attrs;
    std::vector<std::unique_ptr<XmlNode>> children;
    QString Attr(const char* name) const {
        for (const auto& [k, v] : attrs)
            if (k.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return v;
        return QString();
    }
    bool Has(const char* name) const {
        for (const auto& a : attrs)
            if (a.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};

namespace {

// A file that includes itself, directly or through others, stops here instead of recursing without
// end.
constexpr int kMaxIncludeDepth = 16;

// Reads the whole document; on a fault keeps what was read before it.
std::unique_ptr<XmlNode> ReadXml(const QByteArray& data, const QString& what, bool* faulty) {
    QXmlStreamReader xml(data);
    auto doc = std::make_unique<XmlNode>();
    // Open elements, with the synthetic document node at the bottom: each start tag is appended to
    // the top's children and pushed, each end tag pops.
    std::vector<XmlNode*> stack{doc.get()};
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            auto node = std::make_unique<XmlNode>();
            node->tag = xml.name().toString();
            for (const auto& a : xml.attributes())
                node->attrs.append({a.name().toString(), a.value().toString()});
            XmlNode* raw = node.get();
            stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            // The document node is never popped, so a stray end tag cannot empty the stack and
            // later elements still have a parent.
            if (stack.size() > 1) stack.pop_back();
        }
    }
    // After an error atEnd() turns true, so the loop stops and every node built so far stays in
    // the tree.
    if (xml.hasError()) {
        *faulty = true;
        TraceF("ui: skin %s: %s at line %lld; using what was read before", qPrintable(what),
               qPrintable(xml.errorString()), static_cast<long long>(xml.lineNumber()));
    }
    return doc;
}

}  // namespace

CControlUI* CDialogBuilder::Create(const QString& xml, const QString& type,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
    // State is reset on each call, so HadErrors reports only this Create; m_depth is kept because
    // Parse sets it on an inner builder before calling Create.
    m_callback = callback;
    m_manager = manager;
    m_type = type;
    m_errors = false;
    QByteArray data;
    QString what = xml;
    // Leading whitespace is ignored here, so "  <Window/>" is parsed as text and traced as
    // "(text)".
    if (xml.trimmed().startsWith('<')) {
        data = xml.toUtf8();
        what = QStringLiteral("(text)");
    } else {
        CResourceManager* rm = CResourceManager::GetInstance();
        QString file = rm->GetResourceFile(xml, type.isEmpty() ? QString() : type);
        // A name that is not an id in the resource index is taken as the file name itself.
        if (file.isEmpty()) file = xml;
        const QString path = rm->FindFile(file, manager ? manager->GetSkinFolder() : QString());
        QFile f(path);
        if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            TraceF("ui: skin %s not found", qPrintable(xml));
            m_errors = true;
            return nullptr;
        }
        data = f.readAll();
    }
    bool faulty = false;
    auto doc = ReadXml(data, what, &faulty);
    if (faulty) m_errors = true;
    // An empty or wholly unreadable document builds nothing; a read fault has already set
    // m_errors.
    if (doc->children.empty()) return nullptr;
    const XmlNode& root = *doc->children.front();
    if (root.tag.compare("Window", Qt::CaseInsensitive) == 0) {
        ApplyWindow(root);
        return Parse(root, parent);
    }
    // Any other root either is a control itself or wraps a list of controls (the usual shape
    // of an include file).
    CControlUI* made = CreateStandardControl(root.tag);
    // Same creator order as BuildControl: library classes first, then the window's callback, then
    // the factory.
    if (!made && callback) made = callback->CreateControl(root.tag);
    if (!made) made = CControlFactory::GetInstance()->CreateControl(root.tag);
    // Passing the instance on keeps BuildControl from creating a second one.
    if (made) return BuildControl(root, parent, made);
    // The root's own attributes are ignored here; only its children are built and attached to
    // `parent`.
    return Parse(root, parent);
}

void CDialogBuilder::ApplyWindow(const XmlNode& node) {
    // Without a manager the window attributes have nowhere to go and are dropped silently.
    if (!m_manager) return;
    for (const auto& [key, value] : node.attrs) {
        const QString k = key.toLower();
        // Reset per attribute; a parser clears it on a malformed value, which is traced, but the
        // setter still runs with whatever the parser returned. Unknown keys are traced without
        // setting m_errors.
        bool ok = true;
        if (k == "size") {
            const QSize s = UIUtils::ParseSize(value, &ok);
            m_manager->SetInitSize(s.width(), s.height());
        } else if (k == "caption") {
            m_manager->SetCaptionRect(ToInsets(UIUtils::ParseRect(value, &ok)));
        } else if (k == "sizebox") {
            m_manager->SetSizeBox(ToInsets(UIUtils::ParseRect(value, &ok)));
        } else if (k == "roundcorner") {
            const QSize s = UIUtils::ParseSize(value, &ok);
            m_manager->SetRoundCorner(s.width(), s.height());
        } else if (k == "mininfo") {
            const QSize s = UIUtils::ParseSize(value, &ok);
            m_manager->SetMinInfo(s.width(), s.height());
        } else if (k == "maxinfo") {
            const QSize s = UIUtils::ParseSize(value, &ok);
            m_manager->SetMaxInfo(s.width(), s.height());
        } else if (k == "defaultfontcolor") {
            m_manager->SetDefaultFontColor(UIUtils::ParseColor(value, &ok));
        } else if (k == "disabledfontcolor") {
            m_manager->SetDefaultDisabledColor(UIUtils::ParseColor(value, &ok));
        } else if (k == "selectedcolor" || k == "accentcolor") {
            m_manager->SetDefaultSelectedBkColor(UIUtils::ParseColor(value, &ok));
        } else if (k == "showdirty" || k == "bktrans" || k == "layered" || k == "opacity" ||
                   k == "title" || k == "shadow") {
            // Accepted for old skins; not used here.
        } else {
            TraceF("ui: unknown window attribute %s", qPrintable(key));
        }
        if (!ok)
            TraceF("ui: window attribute %s=\"%s\" not understood", qPrintable(key),
                   qPrintable(value));
    }
}

CControlUI* CDialogBuilder::Parse(const XmlNode& node, CControlUI* parent) {
    CControlUI* first = nullptr;
    for (const auto& child : node.children) {
        const QString tag = child->tag.toLower();
        // Tags are compared in lower case, so <Font> and <FONT> both match; without a manager
        // fonts and defaults are ignored.
        if (tag == "font") {
            if (m_manager) {
                // A font with no id attribute gets id 0, and one with no size gets 13.
                m_manager->AddFont(UIUtils::ParseInt(child->Attr("id"), 0), child->Attr("name"),
                                   UIUtils::ParseInt(child->Attr("size"), 13),
                                   UIUtils::ParseBool(child->Attr("bold")),
                                   UIUtils::ParseBool(child->Attr("underline")),
                                   UIUtils::ParseBool(child->Attr("italic")),
                                   UIUtils::ParseBool(child->Attr("default")));
            }
        } else if (tag == "default") {
            if (m_manager)
                m_manager->AddDefaultAttributeList(child->Attr("name"), child->Attr("value"));
        } else if (tag == "image" || tag == "style") {
            // Images load when first drawn.
        } else if (tag == "include") {
            // The include is skipped and traced while its siblings are still built.
            if (m_depth >= kMaxIncludeDepth) {
                TraceF("ui: include %s nested too deep", qPrintable(child->Attr("source")));
                m_errors = true;
                continue;
            }
            // Clamped to 1..1000: count="0" builds one copy and count="5000" builds 1000.
            const int count = qBound(1, UIUtils::ParseInt(child->Attr("count"), 1), 1000);
            for (int i = 0; i < count; ++i) {
                // Each copy loads and builds the source anew in its own builder, so three copies
                // add three separate subtrees to `parent`.
                CDialogBuilder inner;
                inner.m_depth = m_depth + 1;
                CControlUI* c =
                    inner.Create(child->Attr("source"), m_type, m_callback, m_manager, parent);
                if (inner.HadErrors()) m_errors = true;
                // `first` is the first non-null control in document order, whether it came from an
                // include or a plain child.
                if (!first) first = c;
            }
        } else {
            CControlUI* c = BuildControl(*child, parent);
            if (!first) first = c;
        }
    }
    return first;
}

CControlUI* CDialogBuilder::BuildControl(const XmlNode& node, CControlUI* parent,
                                         CControlUI* made) {
    // A control handed in by Create skips creation, since it was already made from the same tag.
    CControlUI* control = made ? made : CreateStandardControl(node.tag);
    if (!control && m_callback) control = m_callback->CreateControl(node.tag);
    if (!control) control = CControlFactory::GetInstance()->CreateControl(node.tag);
    // An unknown tag's children are skipped along with it.
    if (!control) {
        TraceF("ui: unknown control <%s> skipped", qPrintable(node.tag));
        m_errors = true;
        return nullptr;
    }
    if (m_manager) {
        // The manager and parent are set before any attribute, with init passed false.
        control->SetManager(m_manager, parent, false);
        QString defaults = m_manager->GetDefaultAttributeList(node.tag);
        // A tag with no defaults of its own falls back to the defaults of the class actually
        // created, e.g. when a callback makes a Button for a custom tag. The comparison ignores
        // case, so <button> does not look up Button twice.
        if (defaults.isEmpty() && control->GetClass().compare(node.tag, Qt::CaseInsensitive) != 0)
            defaults = m_manager->GetDefaultAttributeList(control->GetClass());
        if (!defaults.isEmpty()) control->ApplyAttributeList(defaults);
    }
    // The node's own attributes come after the defaults, so they override them, and they are
    // applied in file order.
    for (const auto& [key, value] : node.attrs) control->SetAttribute(key, value);
    if (!node.children.empty()) {
        if (dynamic_cast<CContainerUI*>(control)) {
            // The children are built with this control as their parent, so the subtree is complete
            // before the control joins its own parent.
            Parse(node, control);
        } else {
            // Only traced: this does not count as an error for HadErrors.
            TraceF("ui: <%s> holds no children; its content is skipped", qPrintable(node.tag));
        }
    }
    // A control whose parent is not a container is returned without being attached anywhere.
    if (auto* container = dynamic_cast<CContainerUI*>(parent)) container->Add(control);
    return control;
}
