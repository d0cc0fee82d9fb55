/*
 * Switches the installed Qt translations between a fixed pair of languages and stores the choice.
 * The constructor reads the saved name or number. Once set_application() and set_engine() have
 * supplied both pointers, select_language() drops the previous translators and installs whichever
 * program and widget .qm files exist. It then retranslates the QML engine and writes the choice
 * back through ConfigStore.
 */
#include "dyntranslator.h"

#include "configstore.h"
#include "myapplication.h"
#include "textfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QQmlEngine>
#include <QTranslator>

namespace {

// ".." leads up from the versioned root, so the language file sits directly in the configuration
// folder and is shared by every format version.
const QString kSavedDir = QStringLiteral("..");
const QString kSavedFile = QStringLiteral("language");

} // namespace

DynTranslator::DynTranslator(QObject *parent)
    : QObject(parent), display_names_{QStringLiteral("English"), QStringLiteral("简体中文")},
      file_names_{QStringLiteral("English"), QStringLiteral("SimplifiedChinese")}
{
    readSavedLanguage();
}

void DynTranslator::readSavedLanguage()
{
    // Passing true creates the folder chain before the check.
    const QString path = ConfigStore::getConfigFile(kSavedDir, kSavedFile, true);
    if (!QFileInfo(path).isFile())
        return;
    // A hand-edited file may end with a line break.
    const QString text = TextFile::read(path).trimmed();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    if (isNumber) {
        // Numbers are clamped into the list: with two languages, "5" selects 1 and "-3" selects 0.
        language_index_ = int(qBound<qlonglong>(0, number, file_names_.size() - 1));
        emit language_index_changed();
        return;
    }
    // Otherwise the text must match a file name exactly, so "English" gives 0; unknown text keeps
    // the default index 1.
    const int named = file_names_.indexOf(text);
    if (named >= 0) {
        language_index_ = named;
        emit language_index_changed();
    }
}

void DynTranslator::set_application(QApplication *app)
{
    application_ = app;
}

void DynTranslator::set_engine(QQmlEngine *engine)
{
    engine_ = engine;
}

QString DynTranslator::language_file_name() const
{
    return file_names_.value(language_index_);
}

QStringList DynTranslator::language_string_list() const
{
    return display_names_;
}

void DynTranslator::select_language(int language, bool force)
{
    // Out-of-range indices are ignored rather than clamped.
    if (!application_ || !engine_ || language < 0 || language >= file_names_.size())
        return;
    if (!force && language == language_index_)
        return;
    const QString name = file_names_.at(language);
    const QString programQm =
        MyApplication::RUN_PATH_ + QStringLiteral("/translations/") + name + QStringLiteral(".qm");
    const QString widgetsQm = MyApplication::RUN_PATH_ + QStringLiteral("/plugins/widgets/translations/") +
                              name + QStringLiteral(".qm");

    // The old translators are removed and deleted first, so a language whose files are missing
    // ends up with no translation instead of the previous one.
    for (QTranslator *translator : qAsConst(translators_)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translators_.clear();
    // Emitted after the old translations are gone but before the new ones are installed.
    emit language_index_start_change();

    if (QFileInfo::exists(programQm))
        install(programQm);
    if (QFileInfo::exists(widgetsQm))
        install(widgetsQm);

    // The index changes only after retranslation, so listeners of language_index_changed see the
    // new texts already in place.
    engine_->retranslate();
    language_index_ = language;
    emit language_index_changed();
    // Kept at once: a run that ends without a clean exit still comes back in this language.
    saveLanguage();
}

void DynTranslator::install(const QString &qmFile)
{
    // Parented to this object; the pointer is also kept in translators_ so the next switch can
    // remove it.
    auto *translator = new QTranslator(this);
    translators_.append(translator);
    // A file that fails to load is harmless: the translator then translates nothing.
    translator->load(qmFile);
    QCoreApplication::installTranslator(translator);
}

void DynTranslator::saveLanguage()
{
    // The file name is stored, not the index; updateConfig skips the write when the file already
    // names this language.
    ConfigStore::updateConfig(kSavedDir, kSavedFile, language_file_name());
}
