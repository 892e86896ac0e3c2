// Polygons of the Digital Chart of the World as gmt-dcw stores them in netCDF.
#pragma once

#include <string>
#include <vector>

namespace zelk::basemap {

struct Point {
    double x, y;  // base map pixels: x = 13.8 x (100 - degrees west), y = 13.8 x (40 - degrees north)
};

using Ring = std::vector<Point>;

struct Area {
    std::string code;  // "CU", or "USFL" for a state of the United States
    std::vector<Ring> rings;
};

// Opens a gmt-dcw file; throws std::runtime_error when it cannot be read.
class DcwFile {
public:
    explicit DcwFile(const std::string& path);
    ~DcwFile();
    DcwFile(const DcwFile&) = delete;
    DcwFile& operator=(const DcwFile&) = delete;

    // Codes of every polygon set in the file, sorted.
    std::vector<std::string> codes() const;
    // The bounding box of one polygon set in map pixels, from its attributes alone.
    struct Box {
        double left, top, right, bottom;
    };
    Box bounds(const std::string& code) const;
    // The rings of one polygon set, in map pixels; throws when the code is absent.
    Area area(const std::string& code) const;

private:
    int ncid_ = -1;
};

}  // namespace zelk::basemap
