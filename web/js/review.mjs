// "Rückblick" in the page: the review's solve in a worker of the solver's
// module (solver-worker.mjs), apart from the practice game's, so that
// neither cancels the other. What the review shows, when it opens and
// closes and what its steps are is the board model's; the page hands the
// worker the open review's record, the review's bytes back to the model,
// and ends the worker when the review closes or its record changes (the
// only way to stop a solve). Until the review is in, the model steps
// through the positions already.
import { now, state } from './game.mjs';

let worker = null;
let job = null; // the record being solved: {id, key}
let lastId = 0;
let done = null; // the last review the worker made: {key, bytes}
// For the benchmark: when the last solve ended, its review was taken and
// the whole strip was first drawn, on the clock worker and page share.
export const reviewTimes = { solvedAt: 0, acceptedAt: 0, reviewMs: 0, shownAt: 0 };
const clock = () => performance.timeOrigin + performance.now();

function endWorker() {
  worker?.terminate();
  worker = null;
  job = null;
}

function recordBytes() {
  const size = now('tl_review_record');
  const at = now('tl_export_data');
  return state.instance.HEAPU8.slice(at, at + size);
}

function handIn(bytes) {
  const at = now('malloc', Math.max(1, bytes.length));
  state.instance.HEAPU8.set(bytes, at);
  now('tl_review_solved', at, bytes.length);
  now('free', at);
}

// After the model said the review changed (once its call has returned): a
// review that waits for its chances gets them, from the last solve of the
// same record or from a fresh one; a review that closed ends its solve.
export function followReview() {
  if (!now('tl_review_waiting')) {
    if (!now('tl_review_is_open')) endWorker();
    return;
  }
  const record = recordBytes();
  const key = record.join(',');
  if (done && done.key === key) {
    handIn(done.bytes);
    return;
  }
  if (job && job.key === key) return;
  endWorker();
  job = { id: ++lastId, key };
  worker = new Worker('solver.js', { type: 'module' });
  worker.onmessage = ({ data }) => received(data);
  // A worker that cannot run leaves the review without its chances; the
  // model goes on showing the steps.
  worker.onerror = (event) => {
    event.preventDefault();
    console.warn('review:', event.message);
    endWorker();
  };
  worker.postMessage({ id: job.id, record });
}

function received(data) {
  if (!job || data.id !== job.id) return;
  if (data.failed) {
    console.warn('review:', data.failed);
    endWorker();
    return;
  }
  if (!('review' in data)) {
    reviewTimes.solvedAt = data.solvedAt;
    return;
  }
  const key = job.key;
  // The worker's tables hold a deal's solve (tens of MB): given back now.
  endWorker();
  if (!data.review) return; // the record could not be reviewed
  done = { key, bytes: data.review };
  reviewTimes.reviewMs = data.reviewMs;
  handIn(data.review);
  reviewTimes.acceptedAt = clock();
}
