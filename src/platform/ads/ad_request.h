// Ad requests of the ad network: what a banner, interstitial or rewarded ad
// is asked to load with. A plain request carries no settings; the only
// setting the app uses is the child-directed-treatment tag (the ad is for an
// audience of children), which is unset unless the builder sets it.
#pragma once

#include <optional>

namespace pel::ads {

struct AdRequest {
  std::optional<bool> childDirectedTreatment;
};

class AdRequestBuilder {
 public:
  // Tags the request as directed (true) or not directed (false) at children.
  AdRequestBuilder& tagForChildDirectedTreatment(bool tag) {
    request_.childDirectedTreatment = tag;
    return *this;
  }
  // The request built so far.
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace pel::ads
