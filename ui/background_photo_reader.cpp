#include "background_photo_reader.h"

#include <QMetaObject>

namespace kronabel {

BackgroundPhotoReader::BackgroundPhotoReader(PhotoReader& reader, QObject* parent)
    : QObject(parent), reader_(reader) {
    // One read at a time, as a card gives one file at a time best; a newer
    // read waits at most for the part the older one is reading.
    pool_.setMaxThreadCount(1);
}

BackgroundPhotoReader::~BackgroundPhotoReader() {
    ++latest_;
    pool_.waitForDone();
}

std::vector<PhotoDates> BackgroundPhotoReader::dates(const NativePath& folder,
                                                     const std::vector<NativePath>& names) {
    return reader_.dates(folder, names);
}

PhotoPreview BackgroundPhotoReader::preview(const NativePath& file, int side) {
    return reader_.preview(file, side);
}

void BackgroundPhotoReader::read_dates(const NativePath& folder,
                                       const std::vector<NativePath>& names,
                                       const std::function<void(std::vector<PhotoDates>)>& done) {
    const unsigned mine = ++latest_;
    pool_.start([this, folder, names, done, mine] {
        auto dates =
            dates_unless_replaced(reader_, folder, names, [this, mine] { return latest_ != mine; });
        if (!dates) return;
        // Queued to this object on the window's thread; dropped if it is
        // gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, done, mine, dates = std::move(*dates)]() mutable {
                if (latest_ == mine) done(std::move(dates));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace kronabel
