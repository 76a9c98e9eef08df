// SPDX-License-Identifier: GPL-3.0-or-later
// The face detector of solnea-faces.so: OpenCV's boosted cascades, frontal and both profiles.
#include "platform/facepart.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>

namespace solnea {

namespace {

// The frontal cascade that finds the fewest false faces for its recall in OpenCV's own tables,
// and the profile one for faces turned aside (run on the mirrored picture for the other side).
constexpr const char *kFrontal = "haarcascades/haarcascade_frontalface_alt2.xml";
constexpr const char *kProfile = "haarcascades/haarcascade_profileface.xml";

// A face smaller than this share of the picture's long side is no one a crop must keep whole.
constexpr double kSmallest = 0.045;

struct Cascades {
    cv::CascadeClassifier frontal;
    cv::CascadeClassifier profile;
};

bool readable(const std::string &path)
{
    return std::ifstream(path).good();
}

double overlap(const cv::Rect &a, const cv::Rect &b)
{
    const double both = (a & b).area();
    return both / std::min(a.area(), b.area());
}

class OpenCvFacePart final : public FacePart
{
public:
    explicit OpenCvFacePart(std::string folder)
        : m_folder(std::move(folder))
    {
        for (const char *model : {kFrontal, kProfile}) {
            if (!readable(m_folder + "/" + model)) {
                m_problem = "顔を見つけるモデルがありません: " + m_folder + "/" + model;
                return;
            }
        }
        // Loaded once here, so a broken file is said at once rather than on every picture.
        std::unique_ptr<Cascades> first = load();
        if (!first)
            m_problem = "顔を見つけるモデルを読み込めません: " + m_folder;
        else
            m_idle.push_back(std::move(first));
    }

    std::string problem() const override { return m_problem; }

    std::vector<FaceBox> detect(const std::uint8_t *grey, int width, int height, int stride) const override
    {
        std::vector<FaceBox> out;
        if (!m_problem.empty() || !grey || width < 24 || height < 24)
            return out;
        std::unique_ptr<Cascades> cascades = take();
        if (!cascades)
            return out;
        const cv::Mat given(height, width, CV_8UC1, const_cast<std::uint8_t *>(grey), std::size_t(stride));
        cv::Mat picture;
        cv::equalizeHist(given, picture);
        const int least = std::max(20, int(std::lround(std::max(width, height) * kSmallest)));
        const cv::Size smallest(least, least);

        std::vector<cv::Rect> found;
        cascades->frontal.detectMultiScale(picture, found, 1.15, 4, 0, smallest);
        std::vector<cv::Rect> side;
        cascades->profile.detectMultiScale(picture, side, 1.15, 5, 0, smallest);
        found.insert(found.end(), side.begin(), side.end());
        cv::Mat mirrored;
        cv::flip(picture, mirrored, 1);
        side.clear();
        cascades->profile.detectMultiScale(mirrored, side, 1.15, 5, 0, smallest);
        for (cv::Rect r : side) {
            r.x = width - r.x - r.width;
            found.push_back(r);
        }
        give(std::move(cascades));

        // One box per face: the frontal and profile views of one head overlap, and the larger
        // box holds the whole head.
        std::sort(found.begin(), found.end(),
            [](const cv::Rect &a, const cv::Rect &b) { return a.area() > b.area(); });
        std::vector<cv::Rect> kept;
        for (const cv::Rect &r : found) {
            bool same = false;
            for (cv::Rect &k : kept) {
                if (overlap(r, k) > 0.4) {
                    k |= r;
                    same = true;
                    break;
                }
            }
            if (!same)
                kept.push_back(r);
        }
        for (const cv::Rect &r : kept)
            out.push_back({double(r.x) / width, double(r.y) / height, double(r.width) / width,
                double(r.height) / height});
        return out;
    }

private:
    std::unique_ptr<Cascades> load() const
    {
        auto cascades = std::make_unique<Cascades>();
        if (!cascades->frontal.load(m_folder + "/" + kFrontal)
            || !cascades->profile.load(m_folder + "/" + kProfile))
            return nullptr;
        return cascades;
    }

    // A classifier serves one detection at a time: each thread takes one of its own.
    std::unique_ptr<Cascades> take() const
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_idle.empty()) {
                std::unique_ptr<Cascades> c = std::move(m_idle.back());
                m_idle.pop_back();
                return c;
            }
        }
        return load();
    }

    void give(std::unique_ptr<Cascades> cascades) const
    {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(cascades));
    }

    std::string m_folder;
    std::string m_problem;
    mutable std::mutex m_mutex;
    mutable std::vector<std::unique_ptr<Cascades>> m_idle;
};

} // namespace

} // namespace solnea

extern "C" __attribute__((visibility("default"))) solnea::FacePart *solneaFacePart(const char *modelFolder)
{
    try {
        return new solnea::OpenCvFacePart(modelFolder ? modelFolder : "/usr/share/opencv4");
    } catch (const std::exception &) {
        return nullptr;
    }
}
