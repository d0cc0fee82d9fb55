/*
 * Tests DynTranslator, which reads a saved language choice from the config folder, loads compiled
 * translations from the run folder into the application and switches a QML engine's text to them.
 * A temporary run folder is set as MyApplication::RUN_PATH_ once, and init clears the saved choice
 * and any installed translations before every case. installFixtures copies the English fixture
 * files under whichever language file name a case needs. The language table has two entries, 0 for
 * "English" and 1 for "SimplifiedChinese", and index 1 is the default. main builds a TempHome
 * before the QApplication and exits with 1 if it is not valid.
 */
#include "configstore.h"
#include "dyntranslator.h"
#include "myapplication.h"
#include "temphome.h"

#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two properties use different contexts, so one document checks both the program's and the
// widget plugin's translations. Both are bindings, so they change only if the engine re-evaluates
// them after a switch.
const char *const kTranslatedDocument = R"(
import QtQml 2.15
QtObject {
    property string program: qsTranslate("ProgramText", "greeting")
    property string widget: qsTranslate("WidgetText", "greeting")
}
)";

// Same path DynTranslator saves to, so tests can plant or read its choice directly.
QString savedLanguagePath()
{
    return ConfigStore::configDirPath() + "/language";
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a marker rather than an empty array, so a missing file never
    // equals an expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// The run tree is a temporary folder holding translations compiled from small
// fixtures, installed under whichever language file name a case needs.
class tst_DynTranslator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(run_.isValid());
        // Set before any DynTranslator is built, so every translation lookup stays inside the
        // temporary folder.
        MyApplication::RUN_PATH_ = run_.path();
        // FIXTURE_QM_DIR is fixed at build time; checking one fixture here fails the suite early
        // if the compiled fixtures were not produced.
        QVERIFY(QFileInfo::exists(QStringLiteral(FIXTURE_QM_DIR "/program_en.qm")));
    }

    void init()
    {
        // Without this, a language saved by one case would become the starting language of the
        // next, and stale .qm files would make QFile::copy in installFixtures fail.
        QFile::remove(savedLanguagePath());
        QDir(run_.path() + "/translations").removeRecursively();
        QDir(run_.path() + "/plugins").removeRecursively();
    }

    void savedLanguage_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("index");
        // The saved text may be a file name or a numeric index. Names must match exactly
        // ("english" falls back to 1), surrounding whitespace is ignored ("English\n" gives 0),
        // and an index past the table, any unknown text or an empty or missing file gives the
        // default 1. A negative index gives 0.
        QTest::newRow("file name") << true << QByteArray("English") << 0;
        QTest::newRow("other file name") << true << QByteArray("SimplifiedChinese") << 1;
        QTest::newRow("index") << true << QByteArray("0") << 0;
        QTest::newRow("index past the table") << true << QByteArray("7") << 1;
        QTest::newRow("negative index") << true << QByteArray("-3") << 0;
        QTest::newRow("huge index") << true << QByteArray("99999999999") << 1;
        QTest::newRow("unknown name") << true << QByteArray("Klingon") << 1;
        QTest::newRow("display name is not a file name") << true << QByteArray("english") << 1;
        QTest::newRow("hand-edited line end") << true << QByteArray("English\n") << 0;
        QTest::newRow("empty file") << true << QByteArray() << 1;
        QTest::newRow("no file") << false << QByteArray() << 1;
    }

    void savedLanguage()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        QFETCH(int, index);
        if (present) {
            QVERIFY(QDir().mkpath(ConfigStore::configDirPath()));
            QFile file(savedLanguagePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The constructor alone reads the saved choice; no application or engine is needed for
        // that.
        DynTranslator translator;
        QCOMPARE(translator.language_index(), index);
        QCOMPARE(translator.property("language_file_name").toString(),
                 index == 0 ? QStringLiteral("English") : QStringLiteral("SimplifiedChinese"));
    }

    void nothingHappensWithoutApplicationAndEngine()
    {
        DynTranslator translator;
        // Both signals are spied, so any partial switch would show up as a count above zero.
        QSignalSpy changed(&translator, &DynTranslator::language_index_changed);
        QSignalSpy starting(&translator, &DynTranslator::language_index_start_change);

        translator.select_language(0, true);
        translator.set_application(qApp);
        translator.select_language(0, true);
        translator.set_application(nullptr);
        {
            QQmlEngine engine;
            translator.set_engine(&engine);
            translator.select_language(0, true);
            // The engine is destroyed at the end of this block while the translator still refers
            // to it.
            translator.set_application(qApp);
        }
        // The engine is gone again: switching must not reach for it.
        translator.select_language(0, true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(starting.count(), 0);
        // Still the default, because no call in this case had both an application and an engine at
        // once.
        QCOMPARE(translator.language_index(), 1);
    }

    void switchingReplacesTranslations()
    {
        installFixtures("English");
        QQmlEngine engine;
        DynTranslator translator;
        translator.set_application(qApp);
        translator.set_engine(&engine);
        QQmlComponent component(&engine);
        component.setData(kTranslatedDocument, QUrl());
        QScopedPointer<QObject> document(component.create());
        QVERIFY2(document, qPrintable(component.errorString()));
        // Before any selection, no translator is installed and the source text shows.
        QCOMPARE(document->property("program").toString(), QStringLiteral("greeting"));

        // Each handler records the translation visible at that moment, which proves start fires
        // before the old translations go and changed fires after the new ones are in.
        QStringList order;
        connect(&translator, &DynTranslator::language_index_start_change, this,
                [&] { order << "start:" + QCoreApplication::translate("ProgramText", "greeting"); });
        connect(&translator, &DynTranslator::language_index_changed, this,
                [&] { order << "changed:" + QCoreApplication::translate("ProgramText", "greeting"); });

        // 0 differs from the current default 1, so no force flag is needed.
        translator.select_language(0);
        QCOMPARE(order, QStringList({"start:greeting", "changed:Hello from the program"}));
        QCOMPARE(translator.language_index(), 0);
        QCOMPARE(translator.language_file_name(), QStringLiteral("English"));
        QCOMPARE(document->property("program").toString(), QStringLiteral("Hello from the program"));
        QCOMPARE(document->property("widget").toString(), QStringLiteral("Hello from a widget"));
        // Kept at once, not only when the program exits cleanly.
        QCOMPARE(contentOf(savedLanguagePath()), QByteArray("English"));

        // No files for the other language: its switch drops every translation.
        order.clear();
        translator.select_language(1);
        QCOMPARE(order, QStringList({"start:greeting", "changed:greeting"}));
        QCOMPARE(translator.language_index(), 1);
        QCOMPARE(document->property("program").toString(), QStringLiteral("greeting"));
        QCOMPARE(contentOf(savedLanguagePath()), QByteArray("SimplifiedChinese"));
        QCOMPARE(document->property("widget").toString(), QStringLiteral("greeting"));
    }

    void reselection_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<int>("index");
        // The translator starts at index 1. Reselecting it is skipped unless forced; -1 and 2 lie
        // outside the two-entry table and are ignored even when forced.
        QTest::newRow("current language") << 1 << false << 0 << 1;
        QTest::newRow("current language forced") << 1 << true << 1 << 1;
        QTest::newRow("other language") << 0 << false << 1 << 0;
        QTest::newRow("below the table") << -1 << true << 0 << 1;
        QTest::newRow("past the table") << 2 << true << 0 << 1;
    }

    void reselection()
    {
        QFETCH(int, language);
        QFETCH(bool, force);
        QFETCH(int, emitted);
        QFETCH(int, index);
        installFixtures("SimplifiedChinese");
        QQmlEngine engine;
        DynTranslator translator;
        translator.set_application(qApp);
        translator.set_engine(&engine);
        QSignalSpy changed(&translator, &DynTranslator::language_index_changed);
        QSignalSpy starting(&translator, &DynTranslator::language_index_start_change);

        translator.select_language(language, force);
        QCOMPARE(starting.count(), emitted);
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(translator.language_index(), index);
        // Fixtures are installed under the index-1 name, so widget text is translated only after
        // an actual switch to index 1.
        const bool loaded = emitted == 1 && index == 1;
        QCOMPARE(QCoreApplication::translate("WidgetText", "greeting"),
                 loaded ? QStringLiteral("Hello from a widget") : QStringLiteral("greeting"));
    }

    // No fixtures are installed here, so the switches find no translations, yet the choice is
    // still saved by file name.
    void savedChoiceIsTheFileName()
    {
        QQmlEngine engine;
        DynTranslator translator;
        translator.set_application(qApp);
        translator.set_engine(&engine);
        translator.select_language(0);
        translator.saveLanguage();
        QCOMPARE(contentOf(savedLanguagePath()), QByteArray("English"));

        translator.select_language(1);
        translator.saveLanguage();
        QCOMPARE(contentOf(savedLanguagePath()), QByteArray("SimplifiedChinese"));
        translator.select_language(0);
        translator.saveLanguage();
        // A fresh translator reads back the last saved name, giving index 0.
        QCOMPARE(DynTranslator().language_index(), 0);
    }

private:
    // The English fixtures are installed under the given name, so one compiled set can stand for
    // either language. Folders are created first because QFile::copy does not create them.
    void installFixtures(const QString &languageFile)
    {
        const QString program = run_.path() + "/translations/" + languageFile + ".qm";
        const QString widgets = run_.path() + "/plugins/widgets/translations/" + languageFile + ".qm";
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(QDir().mkpath(QFileInfo(widgets).absolutePath()));
        QVERIFY(QFile::copy(FIXTURE_QM_DIR "/program_en.qm", program));
        QVERIFY(QFile::copy(FIXTURE_QM_DIR "/widgets_en.qm", widgets));
    }

    QTemporaryDir run_;
};

int main(int argc, char *argv[])
{
    // Constructed before the application so that the application starts with it already in place.
    TempHome home;
    if (!home.isValid())
        return 1;
    QApplication app(argc, argv);
    tst_DynTranslator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dyntranslator.moc"
