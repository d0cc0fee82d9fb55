/*
 * Wraps a TextEdit created from an inline QML document, so tests can reach its QQuickTextDocument
 * and the QTextDocument behind it.
 */
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QTextDocument>

#include <memory>

// A real console text area: QQuickTextDocument only exists inside a TextEdit item.
class TextEditHost
{
public:
    TextEditHost()
    {
        component_.setData("import QtQuick 2.15\nTextEdit {}\n", QUrl());
        item_.reset(component_.create());
    }

    bool isValid() const { return item_ && doc(); }
    QQuickTextDocument *doc() const { return item_->property("textDocument").value<QQuickTextDocument *>(); }
    QTextDocument *document() const { return doc()->textDocument(); }

private:
    // Declared first because the component takes its address; on destruction the item goes first
    // and the engine last.
    QQmlEngine engine_;
    QQmlComponent component_{&engine_};
    std::unique_ptr<QObject> item_;
};
