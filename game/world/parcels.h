// Land parcels: the plots a hospital owns or buys.
#pragma once

constexpr int PARCEL_COUNT = 200;

// The executing player buys the parcel.
void buy_parcel(int parcel);
