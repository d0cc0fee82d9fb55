/*
 * Loads the main QML document with the context properties start-up sets, then checks that the
 * window first shows Chinese text and shows English once the translator selects language 0.
 * initTestCase points HOME at a temporary folder and takes the run tree from PEXO_RUN_DIR before
 * any engine exists, so both tests read translations from a known place. A second test checks that
 * the clipboard QML type is importable under its own module name and not under the adapter's class
 * name.
 */
#include "dataengineloader.h"
#include "datahub.h"
#include "dyntranslator.h"
#include "myapplication.h"
#include "mywindow.h"
#include "qmltypes.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

// The real main document, loaded the way start-up loads it, with the real compiled
// English translation from the run tree.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        // Set before anything reads HOME, so settings the program reads or writes stay in the
        // temporary folder.
        qputenv("HOME", home_.path().toLocal8Bit());
        MyApplication::RUN_PATH_ = QString::fromLocal8Bit(qgetenv("PEXO_RUN_DIR"));
        DataEngineLoader::setRunPath(MyApplication::RUN_PATH_);
        QVERIFY(QFileInfo::exists(MyApplication::RUN_PATH_ + "/translations/English.qm"));
        // Types must be registered before any component uses them; both tests import types
        // registered here.
        registerQmlTypes();
    }

    void clipboardTypeUsesItsOwnName()
    {
        QQmlEngine engine;
        QQmlComponent good(&engine);
        good.setData("import mine.qt.Clipboard 1.0\nClipboard {}", QUrl());
        QScopedPointer<QObject> clipboard(good.create());
        QVERIFY2(clipboard, qPrintable(good.errorString()));
        QQmlComponent bad(&engine);
        bad.setData("import mine.qt.QmlClipboardAdapter 1.0\nQmlClipboardAdapter {}", QUrl());
        // An import of an unregistered module already makes the component an error at setData, so
        // nothing is created.
        QVERIFY(bad.isError());
    }

    void loadsAndSwitchesToEnglish()
    {
        DataHub datahub;
        MyApplication myapp(qApp);
        DynTranslator translator;
        QQmlApplicationEngine engine;
        translator.set_application(qApp);
        translator.set_engine(&engine);
        // Context properties must exist before load(), since the document resolves them while it
        // is being created.
        engine.rootContext()->setContextProperty("datahub_global", &datahub);
        engine.rootContext()->setContextProperty("dyntranslator", &translator);
        engine.rootContext()->setContextProperty("myapp", &myapp);
        engine.addImportPath("qrc:/");
        engine.addImportPath("qrc:/MyModules");
        engine.load(QUrl("qrc:///content/main.qml"));
        QCOMPARE(engine.rootObjects().size(), 1);

        auto *window = qobject_cast<MyWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(myapp.property("initialized").toBool());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QVERIFY(visibleTexts(window).contains(QStringLiteral("未连接")));
        translator.select_language(0);
        QCOMPARE(translator.language_index(), 0);
        // QTRY_VERIFY keeps spinning the event loop, giving the new translation time to reach the
        // text items.
        QTRY_VERIFY(visibleTexts(window).contains(QStringLiteral("Not connected")));
        QVERIFY(!visibleTexts(window).contains(QStringLiteral("未连接")));
    }

private:
    static QStringList visibleTexts(QQuickWindow *window)
    {
        QStringList texts;
        collect(window->contentItem(), texts);
        return texts;
    }

    static void collect(QQuickItem *item, QStringList &texts)
    {
        // A hidden item's whole subtree is skipped, so text on a hidden page never counts as
        // shown.
        if (!item->isVisible())
            return;
        // Matched by class name, which also catches subclasses of the text item.
        if (item->inherits("QQuickText"))
            texts << item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            collect(child, texts);
    }

    QTemporaryDir home_;
};

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
