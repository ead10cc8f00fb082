#include <gtest/gtest.h>

#include "album/pages/Frm_Pictures_Tif.h"

namespace {

// The album windows these tests open take their start step at the event loop's next pass.
class AlbumWindowStart : public ::testing::Environment {
public:
    void SetUp() override { Frm_Pictures_Tif::startStepInterval = 0; }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new AlbumWindowStart);

}  // namespace
