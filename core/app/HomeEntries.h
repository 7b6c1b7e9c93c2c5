#pragma once

#include "core/app/EntryPoint.h"

// What the home screen opens in the other areas: its advertisements' features and the
// profile button's page. The scenes "carListVc", "orderManageVc" and "judgePrice" come
// from the storyboard instead; the advertisement's own web page is the core's.
namespace HomeEntries {

struct CarDetail
{
    QString carId;
};

EntryPoint<> &carWash();
EntryPoint<> &bodyRepair();
EntryPoint<> &sellCar();
EntryPoint<CarDetail> &carDetail();
// The logged-in user's profile.
EntryPoint<> &userProfile();

} // namespace HomeEntries
