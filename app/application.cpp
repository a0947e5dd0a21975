/*
 * Builds the program's object graph: the model reaches the system through the references in
 * Platform, and the form works on that model. The dialogs, windows and help learn of the form once
 * it exists. A folder from outside goes through the model.
 */
#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/help_file.h"
#include "ui/fonts.h"

namespace kronabel {

void prepare_application() {
    // The interface is Japanese whatever the locale, Qt's own buttons and
    // menus included.
    static QTranslator translator;
    // Qt keeps only the translator's pointer, hence the static object; if loading fails, none is
    // installed.
    if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    register_font_substitutes();
}

Application::Application() : Application(Options{}) {}

// Members are built in header order, form_ last, so the lambda must not be called during
// construction.
Application::Application(Options options)
    : dialogs_(options.dialogs ? *options.dialogs : qt_dialogs_,
               [this] { form_.flush_progress(); }),
      file_system_(options.journal_folder),
      drives_(options.drives ? std::move(options.drives) : std::make_unique<NativeDrives>()),
      help_(find_help_file),
      photos_(options.photos ? *options.photos : exiv2_),
      model_(Platform{dialogs_, file_system_, *drives_, error_texts_, event_pump_, windows_, help_,
                      screen_, &listing_photos_}),
      form_(model_, *drives_, file_system_, blocker_) {
    qt_dialogs_.set_parent(&form_);
    form_.show_photos(photos_);
    windows_.set_main(&form_);
    help_.set_owner(&form_);
}

void Application::open_from_command_line(const NativePath& path) {
    std::error_code ec;
    const NativePath absolute = std::filesystem::absolute(path, ec).lexically_normal();
    // A path that is no directory, even a nonexistent one, gives its parent: "/a/b.jpg" opens
    // "/a".
    const NativePath folder =
        std::filesystem::is_directory(absolute, ec) || !absolute.has_parent_path()
            ? absolute
            : absolute.parent_path();
    // The model tells the window of the drive and folder it changed.
    model_.user_opens_folder_from_outside(folder);
}

void Application::show() {
    form_.load();
    form_.show();
}

}  // namespace kronabel
