#pragma once

#include "configstore.h"
#include "datahub.h"
#include "documentwarnings.h"
#include "dyntranslator.h"
#include "startup.h"
#include "temphome.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

// The real program started inside a test and driven through its window as a person
// does: items found by name, clicked and typed into; the configuration in a HOME of
// the test's own.
class WindowDriver : public QObject
{
protected:
    // Once per test program: a private HOME, windows that may close without quitting,
    // and warnings from our documents failing the test.
    bool prepareSuite()
    {
        qApp->setQuitOnLastWindowClosed(false);
        DocumentWarnings::install();
        return home_.isValid();
    }

    // Before each test: nothing left by the one before.
    void forgetConfiguration() { QDir(configRoot()).removeRecursively(); }

    // Points the link panel at a server of the test's own and presses the open button;
    // the server's end of the connection, or null.
    std::unique_ptr<QTcpSocket> openTcpLink()
    {
        if (!server_.isListening() && !server_.listen(QHostAddress::LocalHost))
            return nullptr;
        root_->setProperty("menu_state", 0);
        QObject *links = find("linkPanel");
        const QVariantMap ctx{
            {"link_type_combo", 2},
            {"protocol_combo", "KesaTorin"},
            {"tcp_client", QVariantMap{{"server_ip", "127.0.0.1"},
                                       {"server_port", QString::number(server_.serverPort())}}}};
        QMetaObject::invokeMethod(links, "set_ctx", Q_ARG(QVariant, ctx));
        click(item("openButton"));
        if (!QTest::qWaitFor([&] { return server_.hasPendingConnections(); }, 10000))
            return nullptr;
        std::unique_ptr<QTcpSocket> peer(server_.nextPendingConnection());
        if (!QTest::qWaitFor([&] { return links->property("connected").toBool(); }, 10000))
            return nullptr;
        return peer;
    }

    // The demo link, open and some hundred samples in.
    void openDemoLink(Startup &run)
    {
        QObject *links = find("linkPanel");
        QMetaObject::invokeMethod(links, "select_engine_by_text", Q_ARG(QVariant, "DureRidiv"));
        QMetaObject::invokeMethod(links, "open_or_close");
        QTRY_VERIFY_WITH_TIMEOUT(links->property("connected").toBool(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run.datahub()->effective_size() > 400, 20000);
    }

    // Types hexadecimal text into the send box, without a line end, and presses send.
    void sendHex(const QString &hex)
    {
        QQmlExpression mode(
            qmlContext(root_), root_,
            "frame.ref_tx_rx_zone.set_mode(true, false); frame.ref_tx_rx_zone.append_index = 0");
        mode.evaluate();
        QVERIFY(!mode.hasError());
        QQuickItem *box = item("sendBox");
        box->setProperty("text", QString());
        click(box);
        typeText(hex);
        click(item("sendButton"));
    }

    // A property of the send box's zone.
    QVariant zone(const char *name) const
    {
        return QQmlExpression(qmlContext(root_), root_, QString("frame.ref_tx_rx_zone.") + name).evaluate();
    }

    static QByteArray readAtLeast(QTcpSocket &peer, int size)
    {
        QByteArray received;
        QTest::qWaitFor(
            [&] {
                received += peer.readAll();
                return received.size() >= size;
            },
            10000);
        return received;
    }

    // Found among the object children or, for the delegates of a view, among the
    // visual ones.
    QQuickItem *item(const char *name, QObject *within = nullptr) const
    {
        const QString wanted = QString::fromLatin1(name);
        QObject *root = within ? within : root_;
        auto *found = root->findChild<QQuickItem *>(wanted);
        if (!found)
            found = visualChild(qobject_cast<QQuickItem *>(root), wanted);
        if (!found)
            qFatal("no item named %s", name);
        return found;
    }

    static QQuickItem *visualChild(QQuickItem *parent, const QString &name)
    {
        if (!parent)
            return nullptr;
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = visualChild(child, name))
                return found;
        }
        return nullptr;
    }

    // Opens a combo box and clicks entry `index` of its list. An editable box opens
    // from its arrow; a click on its text only places the cursor.
    void choose(QQuickItem *combo, int index)
    {
        auto *arrow = combo->property("indicator").value<QQuickItem *>();
        click(combo->property("editable").toBool() && arrow ? arrow : combo);
        auto *popup = combo->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QQuickItem *entry = nullptr;
        QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                          Q_ARG(int, index)));
        QVERIFY(entry);
        click(entry);
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

    // Key by key into the item with the focus.
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target->isVisible());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(50);
    }

    bool start(Startup &run)
    {
        if (!run.start(QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"))))
            return false;
        root_ = run.engine()->rootObjects().first();
        // Start-up counts as finished once the saved tabs are back.
        return QTest::qWaitFor([this] { return root_->property("restored").toBool(); }, 10000);
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root_); }

    QObject *find(const char *name) const
    {
        auto *object = root_->findChild<QObject *>(QString::fromLatin1(name));
        if (!object)
            qFatal("no object named %s", name);
        return object;
    }

    // The shown item of that name: delegates of views and bars are no QObject
    // children of the window, only items in its scene.
    static QQuickItem *findItem(QQuickItem *under, const QString &name)
    {
        for (QQuickItem *child : under->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // A shown item reading that text: menu entries have no name.
    static QQuickItem *findText(QQuickItem *under, const QString &text)
    {
        for (QQuickItem *child : under->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = findText(child, text))
                return found;
        }
        return nullptr;
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = findItem(window()->contentItem(), QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // A left click in the middle of the named item, through the window.
    void click(const char *name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(name));
        QVERIFY(item && item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    void call(const char *method, const QVariant &arg)
    {
        QVERIFY(QMetaObject::invokeMethod(root_, method, Q_ARG(QVariant, arg)));
    }

    QVariantMap dashboardCtx() const
    {
        QVariant ctx;
        QMetaObject::invokeMethod(find("dashboard"), "get_ctx", Q_RETURN_ARG(QVariant, ctx));
        return ctx.toMap();
    }

    QString configRoot() const { return home_.path() + "/.config"; }
    static QString contextDir() { return ConfigStore::versionedRootPath() + "/context"; }
    // The record sits beside the versioned root, not inside it.
    static QString recordFile() { return ConfigStore::configDirPath() + "/pexo+.datas.csv"; }

    TempHome home_;
    QTcpServer server_;
    QObject *root_ = nullptr;
};
