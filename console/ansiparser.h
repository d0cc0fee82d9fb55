#pragma once

#include <QListIterator>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

// Renders text carrying ANSI SGR escapes (ESC [ parameters m) into a text document.
class AnsiParser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Inserts `text` at the cursor placed by `moveOperation`, turning every SGR escape
    // into character formats. Other escape sequences stay in the text as they are.
    static void setTextTermFormatting(QTextDocument *document, const QString &text,
                                      const QTextCharFormat &defaultFormat,
                                      QTextCursor::MoveOperation moveOperation);

    // Applies one SGR parameter to `textFormat`; 38 and 48 consume their colour
    // parameters from `i`.
    static void parseEscapeSequence(int attribute, QListIterator<QString> &i, QTextCharFormat &textFormat,
                                    const QTextCharFormat &defaultFormat);
};
