/*
 * Turns the polygon sets of a netCDF file into rings in map pixels. A set is a pair of variables,
 * its code plus _lon and _lat, whose packed integers are unpacked to degrees and projected by
 * toMap. A caller lists the codes, can test a set's bounds cheaply from its attributes, and then
 * reads the full rings with area. Failing netCDF reads surface as exceptions through check.
 */
#include "dcw.h"

#include "canvas.h"

#include <netcdf.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace zelk::basemap {

namespace {

void check(int status, const std::string& what) {
    if (status != NC_NOERR) throw std::runtime_error(what + ": " + nc_strerror(status));
}

// A coordinate variable: degrees = min + value / scale; the fill value starts the next ring.
struct Axis {
    std::vector<std::uint16_t> values;
    double min = 0;
    double scale = 1;
};

Axis readAxis(int ncid, const std::string& name) {
    int varid = 0;
    check(nc_inq_varid(ncid, name.c_str(), &varid), name);
    int dimid = 0;
    check(nc_inq_vardimid(ncid, varid, &dimid), name);
    std::size_t length = 0;
    check(nc_inq_dimlen(ncid, dimid, &length), name);
    Axis axis;
    axis.values.resize(length);
    // An empty variable skips the read, as data() of an empty vector may be null.
    if (length > 0) check(nc_get_var_ushort(ncid, varid, axis.values.data()), name);
    check(nc_get_att_double(ncid, varid, "min", &axis.min), name + " min");
    check(nc_get_att_double(ncid, varid, "scale", &axis.scale), name + " scale");
    return axis;
}

std::pair<double, double> attributeRange(int ncid, const std::string& name) {
    int varid = 0;
    check(nc_inq_varid(ncid, name.c_str(), &varid), name);
    double min = 0, max = 0;
    check(nc_get_att_double(ncid, varid, "min", &min), name + " min");
    check(nc_get_att_double(ncid, varid, "max", &max), name + " max");
    return {min, max};
}

Point toMap(double lonEast, double lat) {
    // Longitude must count eastward from 0 to 360: 280 E is 80 W and gives x = 13.8 x 20 = 276,
    // while -80 would come out as 440 W, far left of the map.
    const double degreesWest = 360.0 - lonEast;
    return {kPixelsPerDegree * (kWestEdge - degreesWest), kPixelsPerDegree * (kNorthEdge - lat)};
}

}  // namespace

DcwFile::DcwFile(const std::string& path) { check(nc_open(path.c_str(), NC_NOWRITE, &ncid_), path); }

DcwFile::~DcwFile() {
    if (ncid_ >= 0) nc_close(ncid_);
}

std::vector<std::string> DcwFile::codes() const {
    int count = 0;
    check(nc_inq_nvars(ncid_, &count), "variables");
    std::vector<std::string> result;
    for (int varid = 0; varid < count; ++varid) {
        char name[NC_MAX_NAME + 1] = {};
        check(nc_inq_varname(ncid_, varid, name), "variable name");
        const std::string s = name;
        if (s.size() > 4 && s.ends_with("_lon")) result.push_back(s.substr(0, s.size() - 4));
    }
    std::sort(result.begin(), result.end());
    return result;
}

DcwFile::Box DcwFile::bounds(const std::string& code) const {
    const auto [lonMin, lonMax] = attributeRange(ncid_, code + "_lon");
    const auto [latMin, latMax] = attributeRange(ncid_, code + "_lat");
    // Pixel rows grow southward, so the top edge comes from the greatest latitude.
    const Point topLeft = toMap(lonMin, latMax);
    const Point bottomRight = toMap(lonMax, latMin);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Area DcwFile::area(const std::string& code) const {
    const Axis lon = readAxis(ncid_, code + "_lon");
    const Axis lat = readAxis(ncid_, code + "_lat");
    if (lon.values.size() != lat.values.size()) throw std::runtime_error(code + ": axes differ in length");
    Area result{code, {}};
    Ring ring;
    for (std::size_t i = 0; i < lon.values.size(); ++i) {
        if (lon.values[i] == NC_FILL_USHORT) {
            // Two separators in a row give no empty ring, and clear() puts the moved-from ring
            // back into a known state.
            if (!ring.empty()) result.rings.push_back(std::move(ring));
            ring.clear();
            continue;
        }
        ring.push_back(toMap(lon.min + lon.values[i] / lon.scale, lat.min + lat.values[i] / lat.scale));
    }
    // The last ring need not end with a separator.
    if (!ring.empty()) result.rings.push_back(std::move(ring));
    return result;
}

}  // namespace zelk::basemap
