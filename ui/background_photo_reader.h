#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>

#include "core/photo_reader.h"

namespace kronabel {

// A photo reader for the window: the dates of a listing are read on a
// thread of its own and handed back on the window's thread, so that the
// window takes input while a folder of many photos is read. A newer read
// stops one still going. The rest is asked of `reader` as it is.
class BackgroundPhotoReader final : public QObject, public PhotoReader {
  public:
    explicit BackgroundPhotoReader(PhotoReader& reader, QObject* parent = nullptr);
    // Stops the read still going and waits for its thread.
    ~BackgroundPhotoReader() override;

    std::vector<PhotoDates> dates(const NativePath& folder,
                                  const std::vector<NativePath>& names) override;
    void read_dates(const NativePath& folder, const std::vector<NativePath>& names,
                    const std::function<void(std::vector<PhotoDates>)>& done) override;
    PhotoPreview preview(const NativePath& file, int side) override;

  private:
    PhotoReader& reader_;
    // The number of the latest read: any other still going stops.
    std::atomic<unsigned> latest_{0};
    QThreadPool pool_;
};

}  // namespace kronabel
