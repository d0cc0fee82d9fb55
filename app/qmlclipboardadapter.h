#pragma once

#include <QObject>
#include <QString>

class QClipboard;

// The system clipboard for the documents, registered to them as "Clipboard".
class QmlClipboardAdapter : public QObject
{
    Q_OBJECT

public:
    explicit QmlClipboardAdapter(QObject *parent = nullptr);

    // Puts `text` on the clipboard and, where the desktop has one, on the selection
    // clipboard, so both paste commands and middle-click paste see it.
    Q_INVOKABLE void setText(const QString &text);

private:
    QClipboard *clipboard_;
};
