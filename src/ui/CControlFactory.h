#pragma once
// Makes controls by class name: the standard ones, and every class the program registers.
#include <QHash>
#include <QString>
#include <functional>

class CControlUI;

class CControlFactory {
public:
    using Creator = std::function<CControlUI*()>;
    static CControlFactory* GetInstance();
    CControlUI* CreateControl(const QString& className) const;
    void RegistControl(const QString& className, Creator creator);
    bool IsRegistered(const QString& className) const;

    template <typename T>
    void Regist(const QString& className) {
        RegistControl(className, [] { return new T; });
    }

private:
    CControlFactory();
    QHash<QString, Creator> m_creators;  // keys in lower case: skin tags ignore case
};

// The library's own classes by tag name ("Button", "VerticalLayout", ...); null when unknown.
CControlUI* CreateStandardControl(const QString& className);
