"use strict";
// Goal alerts with the page closed (Web Push). The bell shows only where the server sends alerts
// (api/push/key gives its key); pressing it asks for the permission to notify, never before. The fan
// chooses the teams and the moments; the subscription, made through the service worker with the
// server's public key, goes to api/push/subscriptions with those choices (DELETE stops it). The
// choices are kept on this device per game, to show what is on.
(function () {
  const kKindNames = { goal: "goals", periodStart: "period starts", periodEnd: "period ends", final: "the final" };
  const published = document.documentElement.dataset.follow === "files";
  const el = (id) => document.getElementById(id);
  const bell = el("alertsButton");
  const panel = el("alertsPanel");
  const form = el("alertsForm");
  const storeKey = "kelvo-alerts:" + location.pathname;
  let publicKey = null;

  function supported() {
    return "serviceWorker" in navigator && "PushManager" in window && "Notification" in window;
  }

  function saved() {
    try {
      return JSON.parse(localStorage.getItem(storeKey) || "null");
    } catch {
      return null;
    }
  }

  function chosen(name) {
    return Array.from(form.querySelectorAll("input[name='" + name + "']:checked")).map((box) => box.value);
  }

  function teamName(side) {
    return el(side === "H" ? "home" : "visitor").textContent || (side === "H" ? "Home" : "Visitor");
  }

  function stateText(choice) {
    if (!choice) return "Alerts are off.";
    const teams = choice.teams.map(teamName).join(" and ");
    const kinds = choice.kinds.map((kind) => kKindNames[kind]).join(", ");
    return "Alerts are on for " + teams + ": " + kinds + ".";
  }

  function showState(text) {
    const choice = saved();
    el("alertsState").textContent = text || stateText(choice);
    bell.classList.toggle("on", Boolean(choice));
    el("alertsStop").hidden = !choice;
    el("alertsSave").textContent = choice ? "Change alerts" : "Save alerts";
  }

  function fillForm() {
    el("alertsHome").textContent = teamName("H");
    el("alertsVisitor").textContent = teamName("V");
    const choice = saved();
    if (!choice) return;
    for (const box of form.querySelectorAll("input[type='checkbox']")) {
      box.checked = (box.name === "team" ? choice.teams : choice.kinds).includes(box.value);
    }
  }

  function setOpen(open) {
    panel.hidden = !open;
    bell.setAttribute("aria-expanded", String(open));
  }

  // The key as the push manager takes it: base64url to bytes.
  function keyBytes(base64url) {
    const base64 = base64url.replace(/-/g, "+").replace(/_/g, "/");
    const raw = atob(base64 + "=".repeat((4 - (base64.length % 4)) % 4));
    return Uint8Array.from(raw, (c) => c.charCodeAt(0));
  }

  async function subscription() {
    const registration = await navigator.serviceWorker.ready;
    const existing = await registration.pushManager.getSubscription();
    if (existing) return existing;
    return registration.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: keyBytes(publicKey) });
  }

  function send(method, body) {
    return fetch("api/push/subscriptions", { method, headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) })
      .then((r) => {
        if (!r.ok) throw new Error("the server answered " + r.status);
      });
  }

  async function save(e) {
    e.preventDefault();
    const teams = chosen("team");
    const kinds = chosen("kind");
    if (teams.length === 0 || kinds.length === 0) {
      showState("Choose a team and at least one moment.");
      return;
    }
    showState("Saving\u2026");
    try {
      const json = (await subscription()).toJSON();
      await send("POST", { endpoint: json.endpoint, keys: { p256dh: json.keys.p256dh, auth: json.keys.auth }, teams, kinds });
      localStorage.setItem(storeKey, JSON.stringify({ teams, kinds }));
      showState();
    } catch (error) {
      showState("Alerts could not be set up: " + error.message);
    }
  }

  async function stop() {
    showState("Stopping\u2026");
    try {
      const registration = await navigator.serviceWorker.ready;
      const existing = await registration.pushManager.getSubscription();
      if (existing) {
        await send("DELETE", { endpoint: existing.endpoint });
        await existing.unsubscribe();
      }
      localStorage.removeItem(storeKey);
      showState();
    } catch (error) {
      showState("Alerts could not be stopped: " + error.message);
    }
  }

  async function onBell() {
    if (!panel.hidden) {
      setOpen(false);
      return;
    }
    const permission = Notification.permission === "default" ? await Notification.requestPermission() : Notification.permission;
    fillForm();
    form.hidden = permission !== "granted";
    showState(permission === "granted" ? "" : "Notifications are blocked for this page: allow them in the browser's site settings, then press the bell again.");
    setOpen(true);
  }

  // The server's key (api/push/key), asked through the service worker (sw-push.js); null where
  // the server sends no alerts.
  function askKey() {
    return navigator.serviceWorker.ready.then((registration) => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data.publicKey);
      registration.active.postMessage({ type: "kelvo-push-key" }, [channel.port2]);
    }));
  }

  if (published || !supported()) return;
  askKey().then((key) => {
    if (!key) return;
    publicKey = key;
    bell.hidden = false;
    showState();
  });
  bell.addEventListener("click", onBell);
  form.addEventListener("submit", save);
  el("alertsStop").addEventListener("click", stop);
})();
