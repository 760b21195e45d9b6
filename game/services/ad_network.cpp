/*
 * Imitates an advert network with a queue of timed callbacks. Load and Show move a placement's
 * slot through Empty, Loading, Loaded and Showing and queue the matching events; Tick delivers
 * those that are due to the listener set at that time. The clock moves only in Tick, so without it
 * nothing is reported.
 */
#include "game/services/ad_network.h"

#include <utility>
#include <vector>

namespace Corvane::Integration {

FakeAdNetwork::FakeAdNetwork(Options options, std::function<NetworkReachability()> reachability)
    : m_options(options), m_reachability(std::move(reachability)) {}

void FakeAdNetwork::Initialize(const std::string&) { m_initialized = true; }

bool FakeAdNetwork::IsLoaded(const std::string& id) const {
  auto it = m_slots.find(id);
  return it != m_slots.end() && it->second == Slot::Loaded;
}

void FakeAdNetwork::Schedule(double delay, std::function<void(IAdNetworkListener*)> deliver) {
  m_due.push_back({m_now + delay, std::move(deliver)});
}

void FakeAdNetwork::Load(const std::string& id, bool rewarded) {
  ++m_loadRequests;
  // An unknown placement gets a zero-initialised slot, which is Empty, so it can be loaded
  // straight away.
  Slot& slot = m_slots[id];
  if (slot != Slot::Empty) return;  // already loading, loaded or on screen
  slot = Slot::Loading;
  // The outcome is settled at the request: losing the connection during the wait does not fail the
  // load. Without a reachability function the network counts as online.
  const bool online = !m_reachability || m_reachability() != NetworkReachability::NotReachable;
  const int code = !online ? NO_CONNECTION : m_options.FailCode;
  const bool fills = online && m_options.Fill;
  Schedule(m_options.LoadSeconds, [this, id, rewarded, fills, code](IAdNetworkListener* l) {
    m_slots[id] = fills ? Slot::Loaded : Slot::Empty;
    if (!l) return;
    if (fills) rewarded ? l->OnRewardedAdLoaded(id) : l->OnInterstitialAdLoaded(id);
    else rewarded ? l->OnRewardedAdFailedToLoad(id, code) : l->OnInterstitialAdFailedToLoad(id, code);
  });
}

void FakeAdNetwork::Show(const std::string& id, bool rewarded) {
  if (!IsLoaded(id)) {
    Schedule(0, [id, rewarded](IAdNetworkListener* l) {
      if (!l) return;
      rewarded ? l->OnRewardedAdFailedToDisplay(id, NOT_READY) : l->OnInterstitialAdFailedToDisplay(id, NOT_READY);
    });
    return;
  }
  m_slots[id] = Slot::Showing;
  if (rewarded) {
    Schedule(0, [id](IAdNetworkListener* l) { if (l) l->OnRewardedAdDisplayed(id); });
    Schedule(m_options.ShowSeconds, [id](IAdNetworkListener* l) { if (l) l->OnRewardedAdReceivedReward(id); });
  }
  // Due at the same time as the reward but queued after it, and Tick keeps that order. The advert
  // manager depends on it, as its dismissal handler clears the pending reward.
  Schedule(m_options.ShowSeconds, [this, id, rewarded](IAdNetworkListener* l) {
    // Emptied before the listener is told, because its handler requests the next load at once and
    // Load ignores a slot that is not Empty.
    m_slots[id] = Slot::Empty;
    if (!l) return;
    rewarded ? l->OnRewardedAdDismissed(id) : l->OnInterstitialAdDismissed(id);
  });
}

void FakeAdNetwork::Tick(double gameTime) {
  m_now = gameTime;
  // Events scheduled while these are delivered wait for the next tick, so a listener never re-enters itself.
  std::vector<Due> ready;
  // Due events are moved out before any is delivered: a callback may call Schedule, and its
  // push_back would invalidate the iterator of this loop.
  for (auto it = m_due.begin(); it != m_due.end();) {
    if (it->At <= m_now) {
      ready.push_back(std::move(*it));
      it = m_due.erase(it);
    } else {
      ++it;
    }
  }
  for (Due& due : ready) due.Deliver(m_listener);
}

}  // namespace Corvane::Integration
